#pragma once
// Command-line parsing for cadenzo-cli commands: positional arguments and options in the order
// given (edit operations are applied in that order).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CliArgs {
public:
    // valueOptions take the next argument (or "--name=value"); flags take none. Anything else
    // starting with "-" is an error. Returns false with a message in error.
    bool Parse(int argc, char** argv, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flags, std::string& error);
    // Parse for a command: "--help" and "-h" are understood by every command and print its usage
    // on standard output. Returns the exit code when the command ends here (help shown or a usage
    // error reported), none when it goes on.
    std::optional<int> ParseCommand(int argc, char** argv, const std::set<std::string>& valueOptions,
                                    std::set<std::string> flags, const char* usage);
    // Checks that the command got exactly one FILE and a non-empty "-o"; the exit code of the
    // usage error when not.
    std::optional<int> CheckOneFileAndOutput(const std::string& command, const char* usage) const;
    // Checks that "-o" was given a non-empty value (what names it in the message: OUTFILE, DIR).
    std::optional<int> CheckOutput(const std::string& command, const std::string& what, const char* usage) const;

    bool Has(const std::string& name) const;
    // The last value given for an option.
    std::optional<std::string> Value(const std::string& name) const;
    const std::vector<std::string>& Positional() const { return m_positional; }
    const std::vector<std::pair<std::string, std::string>>& Options() const { return m_options; }

private:
    std::vector<std::string> m_positional;
    std::vector<std::pair<std::string, std::string>> m_options;
};

// Exit codes of cadenzo-cli.
enum CliExit { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Prints "cadenzo-cli: message" and the usage text on standard error; returns kExitUsage.
int UsageError(const std::string& message, const char* usage);

// A whole decimal number (optional sign, nothing else); none when text is not one or out of range.
std::optional<int64_t> ParseInteger(const std::string& text);
