/*
 * Implements the cadenzo-cli session helpers: the prompt that answers from --overwrite, opening a
 * document with a console progress bar, number parsing for the commands, and the check of an
 * output path before a job starts.
 */
#include "cli/CliSession.h"
#include "cli/CliArgs.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

bool CliPromptSink::AskYesNo(const std::string& question) {
    // The base prompt's own answer is ignored. The result is always the --overwrite choice, and
    // each refusal adds one to the count that Declined reports.
    ConsolePromptSink::AskYesNo(question);
    if (!m_overwrite) {
        ++m_declined;
        std::fprintf(stderr, Tr("cadenzo-cli: %s No (use --overwrite to replace it)\n"), question.c_str());
    }
    return m_overwrite;
}

AudioDocument* CliSession::Open(const std::string& path, bool drawProgress) {
    ConsoleProgressSink progress(100, stderr, drawProgress);
    AudioDocument* document = OpenDocument(documents, registry, path, &progress);
    if (!document)
        FailJob(TextFormat(Tr("Unable to open file \"%s\""), path));
    return document;
}

bool ParseInt(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Unlike ParseInteger, this rejects a leading '+' but accepts '-', and an empty text fails.
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParsePair(const std::string& text, char separator, int64_t& first, int64_t& second) {
    // Splits at the first separator, so "1:2:3" fails because "2:3" is not a whole number.
    const size_t at = text.find(separator);
    return at != std::string::npos && ParseInt(text.substr(0, at), first) &&
           ParseInt(text.substr(at + 1), second);
}

int FailJob(const std::string& message) {
    std::fprintf(stderr, "cadenzo-cli: %s\n", message.c_str());
    return kExitFailed;
}

std::optional<int> CheckOutputFile(const std::string& output, bool overwrite) {
    std::error_code error;
    // Following symbolic links: a loop of them is as unusable as a folder without access.
    if (!std::filesystem::exists(output, error) && error)
        return FailJob(TextFormat(Tr("Unable to use \"%s\": %s"), output, error.message()));
    // The entry itself counts as existing, even a link to nothing.
    if (std::filesystem::exists(std::filesystem::symlink_status(output, error)) && !overwrite)
        return FailJob(TextFormat(Tr("\"%s\" exists; use --overwrite to replace it"), output));
    return std::nullopt;
}
