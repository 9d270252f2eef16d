// cadenzo-cli remove-silence: removes the detected silences from a file and saves the result.
#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "cli/SilenceOptions.h"
#include "editing/DocumentEditing.h"
#include "editing/SplitEngine.h"
#include "formats/MessageCatalogues.h"

#include <cstdio>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli remove-silence FILE -o OUTFILE [--threshold DB] [--min-silence MS]\n"
    "                                   [--min-sound MS] [--overwrite] [--quiet]\n"
    "  Removes the silences (below DB, default -40, longer than --min-silence, default 500 ms;\n"
    "  sound shorter than --min-sound, default 150 ms, does not break a silence) and saves.\n");

}  // namespace

// ParseCommand yields an exit code only when the command should end right away (its own help or a
// bad option); an empty result lets the job continue.
int RunRemoveSilence(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(argc, argv, {"-o", "--threshold", "--min-silence", "--min-sound"},
                                            {"--overwrite", "--quiet"}, kUsage))
        return *done;
    if (const auto wrong = args.CheckOneFileAndOutput("remove-silence", kUsage))
        return *wrong;
    const auto output = args.Value("-o");
    std::string error;
    const auto params = ParseSilenceOptions(args, error);
    if (!params)
        return UsageError(error, kUsage);
    // The output is checked before the input is opened, so a refused output ends the job before
    // any decoding is done.
    if (const auto refused = CheckOutputFile(*output, args.Has("--overwrite")))
        return *refused;

    const bool draw = !args.Has("--quiet");
    CliSession session(true);
    AudioDocument* document = session.Open(args.Positional()[0], draw);
    if (!document)
        return kExitFailed;
    // All detected silent regions are cut in one call, which turns the document into the sound
    // between them.
    DocumentEditing::RemoveRegions(*document, SplitEngine::DetectSilence(*document, *params));
    // When the detected silences cover the whole file, no duration is left and nothing is written.
    if (document->Duration() <= 0)
        return FailJob(Tr("Unable to save the file because the file is empty"));
    // The bar counts 100 steps per fragment left after the cuts.
    ConsoleProgressSink progress(100 * static_cast<int64_t>(document->FragmentCount()), stderr, draw);
    // Saving writes to the document's own path, so the path is switched to the output first.
    document->SetPath(*output);
    if (!session.writer.Save(*document, SaveOptions::ForPart(), &progress))
        return kExitFailed;
    // Only the output path goes to stdout; progress goes to stderr.
    std::printf("%s\n", output->c_str());
    return kExitOk;
}
