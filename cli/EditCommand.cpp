// cadenzo-cli edit: applies editing operations to a document in the order given and saves it.
#include "cli/CliArgs.h"
#include "cli/TagFields.h"
#include "editing/ClipboardFile.h"
#include "editing/DocumentEditing.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"
#include "formats/SilenceGenerator.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const char kUsage[] =
    "Usage: cadenzo-cli edit FILE -o OUTFILE OPERATION... [--overwrite] [--quiet]\n"
    "  Applies the operations in the order given and saves the result (tags kept).\n"
    "  --delete START:LENGTH        remove a range (ms)\n"
    "  --trim START:LENGTH          keep only that range\n"
    "  --insert-silence AT:SECONDS  insert seconds of silence at AT ms\n"
    "  --paste FILE2@AT             paste FILE2's whole content at AT ms\n"
    "  --tag FIELD=TEXT             set a tag (title, artist, album, comment, genre, track, year,\n"
    "                               partOfSet, bpm, composer, publisher, copyright, url)\n"
    "  --overwrite                  replace OUTFILE when it exists\n"
    "  --quiet                      no progress bar\n";

bool ParseInt(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// "A<sep>B" with two integers.
bool ParsePair(const std::string& text, char separator, int64_t& first, int64_t& second) {
    const size_t at = text.find(separator);
    return at != std::string::npos && ParseInt(text.substr(0, at), first) &&
           ParseInt(text.substr(at + 1), second);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "cadenzo-cli: %s\n", message.c_str());
    return kExitFailed;
}

}  // namespace

int RunEdit(int argc, char** argv) {
    CliArgs args;
    std::string error;
    if (!args.Parse(argc, argv, {"-o", "--delete", "--trim", "--insert-silence", "--paste", "--tag"},
                    {"--overwrite", "--quiet", "--help"}, error))
        return UsageError(error, kUsage);
    if (args.Has("--help")) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (args.Positional().size() != 1)
        return UsageError("edit needs exactly one FILE", kUsage);
    const auto output = args.Value("-o");
    if (!output || output->empty())
        return UsageError("edit needs -o OUTFILE", kUsage);

    // Check every operation before any work is done.
    for (const auto& [name, value] : args.Options()) {
        int64_t a = 0, b = 0;
        if ((name == "--delete" || name == "--trim" || name == "--insert-silence") &&
            !ParsePair(value, ':', a, b))
            return UsageError(name + " needs two numbers separated by ':'", kUsage);
        if (name == "--paste" && (value.rfind('@') == std::string::npos || value.rfind('@') == 0 ||
                                  !ParseInt(value.substr(value.rfind('@') + 1), a)))
            return UsageError("--paste needs FILE2@AT", kUsage);
        if (name == "--tag" && (value.find('=') == std::string::npos ||
                                !FindTagField(value.substr(0, value.find('=')))))
            return UsageError("--tag needs FIELD=TEXT with a known field", kUsage);
    }

    const std::string& input = args.Positional()[0];
    if (std::filesystem::exists(*output) && !args.Has("--overwrite"))
        return Fail("\"" + *output + "\" exists; use --overwrite to replace it");

    const bool draw = !args.Has("--quiet");
    ConsolePromptSink prompt(stderr);
    SourceRegistry registry(prompt);
    DocumentSet documents(registry);
    OutputWriter writer(registry, prompt);
    ClipboardFile clipboard;
    DocumentEditing editing(registry, writer, clipboard);
    const SilenceGenerator silence;

    ConsoleProgressSink openProgress(100, stderr, draw);
    AudioDocument* document = OpenDocument(documents, registry, input, &openProgress);
    if (!document)
        return Fail("Unable to open file \"" + input + "\"");

    for (const auto& [name, value] : args.Options()) {
        int64_t a = 0, b = 0;
        std::string message;
        if (name == "--delete") {
            ParsePair(value, ':', a, b);
            DocumentEditing::Delete(*document, a, b);
        } else if (name == "--trim") {
            ParsePair(value, ':', a, b);
            DocumentEditing::Trim(*document, a, b);
        } else if (name == "--insert-silence") {
            ParsePair(value, ':', a, b);
            message = editing.InsertSilence(*document, silence, a, b);
        } else if (name == "--paste") {
            const size_t at = value.rfind('@');
            const std::string file = value.substr(0, at);
            ParseInt(value.substr(at + 1), a);
            IFormatController* source = registry.OpenSource(file, nullptr);
            if (!source)
                return Fail("Unable to open file \"" + file + "\"");
            message = editing.InsertChecked(document, a, Fragment{source, 0, 0, source->GetInfo().duration});
        } else if (name == "--tag") {
            const size_t eq = value.find('=');
            AudioFileInfo& tags = document->Tags();
            tags.*FindTagField(value.substr(0, eq))->field = value.substr(eq + 1);
            if (value.substr(0, eq) == "genre")
                tags.genreV1 = tags.genre;
        }
        if (!message.empty())
            return Fail(message);
    }

    ConsoleProgressSink saveProgress(100 * static_cast<int64_t>(document->FragmentCount()), stderr, draw);
    document->SetPath(*output);
    if (!writer.Save(*document, SaveOptions::ForDocument(), &saveProgress))
        return kExitFailed;
    std::printf("%s\n", output->c_str());
    return kExitOk;
}
