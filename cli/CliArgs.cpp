/*
 * Parses cadenzo-cli arguments into positional words and an ordered list of option and value
 * pairs, and answers the usage checks the commands share. ParseCommand runs Parse and then the
 * help check, while CheckOneFileAndOutput and CheckOutput only read the parsed state, so they mean
 * something only after Parse has succeeded. Usage failures go through UsageError, which prints to
 * standard error and returns kExitUsage.
 */
#include "cli/CliArgs.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <charconv>
#include <cstdio>

bool CliArgs::Parse(int argc, char** argv, const std::set<std::string>& valueOptions,
                    const std::set<std::string>& flags, std::string& error) {
    // Both lists are cleared first, so a second Parse replaces the earlier result instead of
    // adding to it.
    m_positional.clear();
    m_options.clear();
    bool onlyPositional = false;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" is shorter than two characters and so counts as a positional argument, as
        // does every argument after "--".
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            m_positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only long options split at the first '=': "--out=a=b" gives the name "--out" and the
        // value "a=b", while "-o=x" stays whole as the name and is then unknown.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (valueOptions.count(name)) {
            if (inlineValue) {
                m_options.emplace_back(name, *inlineValue);
            } else if (i + 1 < argc) {
                // The next argument is taken as the value even when it starts with "-", so "-o
                // --help" sets -o to "--help".
                m_options.emplace_back(name, argv[++i]);
            } else {
                error = TextFormat(Tr("option %s needs a value"), name);
                return false;
            }
        } else if (flags.count(name) && !inlineValue) {
            m_options.emplace_back(name, "");
        } else {
            error = TextFormat(Tr("unknown option %s"), arg);
            return false;
        }
    }
    return true;
}

bool CliArgs::Has(const std::string& name) const {
    for (const auto& option : m_options)
        if (option.first == name)
            return true;
    return false;
}

std::optional<std::string> CliArgs::Value(const std::string& name) const {
    std::optional<std::string> value;
    for (const auto& option : m_options)
        if (option.first == name)
            value = option.second;
    return value;
}

std::optional<int> CliArgs::ParseCommand(int argc, char** argv, const std::set<std::string>& valueOptions,
                                         std::set<std::string> flags, const char* usage) {
    flags.insert({"--help", "-h"});
    std::string error;
    if (!Parse(argc, argv, valueOptions, flags, error))
        return UsageError(error, usage);
    // Help is checked only after the whole line has parsed, so an unknown option given alongside
    // --help still ends in a usage error.
    if (Has("--help") || Has("-h")) {
        std::fputs(Tr(usage), stdout);
        return kExitOk;
    }
    return std::nullopt;
}

std::optional<int> CliArgs::CheckOneFileAndOutput(const std::string& command, const char* usage) const {
    if (m_positional.size() != 1)
        return UsageError(TextFormat(Tr("%s needs exactly one FILE"), command), usage);
    return CheckOutput(command, "OUTFILE", usage);
}

std::optional<int> CliArgs::CheckOutput(const std::string& command, const std::string& what,
                                        const char* usage) const {
    const auto output = Value("-o");
    if (!output || output->empty())
        return UsageError(TextFormat(Tr("%s needs -o %s"), command, what), usage);
    return std::nullopt;
}

int UsageError(const std::string& message, const char* usage) {
    std::fprintf(stderr, "cadenzo-cli: %s\n%s", message.c_str(), Tr(usage));
    return kExitUsage;
}

std::optional<int64_t> ParseInteger(const std::string& text) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // A leading '+' is skipped by hand, and a lone "+" then leaves begin equal to end and is
    // rejected. Digits out of range give an errc, and trailing text leaves stop short of end, so
    // "12a" and "99999999999999999999" both give none.
    if (begin != end && *begin == '+')
        ++begin;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}
