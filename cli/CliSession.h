#pragma once
// The engine objects one cadenzo-cli job works with (sources, documents, the output writer), the
// console prompt that answers "replace the existing file?" from --overwrite, and the parsing of
// the number forms the commands share.
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"

#include <cstdint>
#include <optional>
#include <string>

// Answers every question with the --overwrite choice; a declined question is reported on standard
// error so the user knows which output was left alone.
class CliPromptSink : public ConsolePromptSink {
public:
    explicit CliPromptSink(bool overwrite) : ConsolePromptSink(stderr, overwrite), m_overwrite(overwrite) {}
    bool AskYesNo(const std::string& question) override;
    int Declined() const { return m_declined; }

private:
    bool m_overwrite;
    int m_declined = 0;
};

struct CliSession {
    explicit CliSession(bool overwrite) : prompt(overwrite), registry(prompt), documents(registry), writer(registry, prompt) {}

    // Opens a file as a document; reports "Unable to open file" and gives none when it cannot.
    AudioDocument* Open(const std::string& path, bool drawProgress);

    CliPromptSink prompt;
    SourceRegistry registry;
    DocumentSet documents;
    OutputWriter writer;
};

// A whole decimal number (no sign for unsigned use is checked by the caller).
bool ParseInt(const std::string& text, int64_t& value);
// "A<separator>B" with two whole numbers.
bool ParsePair(const std::string& text, char separator, int64_t& first, int64_t& second);
// Prints "cadenzo-cli: message" on standard error; returns kExitFailed.
int FailJob(const std::string& message);
// Checks OUTFILE before any work is done: an existing one is replaced only with overwrite, and one
// whose state cannot be examined (a folder without access, a loop of symbolic links) fails the
// job. The exit code when the job ends here, none when it goes on.
std::optional<int> CheckOutputFile(const std::string& output, bool overwrite);
