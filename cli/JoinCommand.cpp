// cadenzo-cli join: writes files one after another into one file, with the join command's checks.
#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "editing/JoinEngine.h"

#include <cstdio>

namespace {

const char kUsage[] =
    "Usage: cadenzo-cli join FILE FILE... -o OUTFILE [--overwrite] [--quiet]\n"
    "  Joins the files in the given order (all MP3 of one MPEG version and layer, or all WAV).\n";

}  // namespace

int RunJoin(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(argc, argv, {"-o"}, {"--overwrite", "--quiet"}, kUsage))
        return *done;
    if (args.Positional().size() < 2)
        return UsageError("join needs at least two FILEs", kUsage);
    if (const auto wrong = args.CheckOutput("join", "OUTFILE", kUsage))
        return *wrong;
    const auto output = args.Value("-o");

    const bool draw = !args.Has("--quiet");
    CliSession session(true);
    session.registry.SetPreDecoding(false);  // joining copies frames; nothing reads the waveform
    std::vector<int32_t> ids;
    for (const auto& path : args.Positional()) {
        AudioDocument* document = session.Open(path, draw);
        if (!document)
            return kExitFailed;
        ids.push_back(document->Id());
    }
    std::vector<AudioDocument*> documents = CheckJoin(session.documents, ids, session.prompt);
    if (documents.empty())
        return kExitFailed;
    if (const auto refused = CheckOutputFile(*output, args.Has("--overwrite")))
        return *refused;
    // The output may be one of the inputs: the join is written beside it and renamed over it
    // at the end, while its source still reads the old file.
    ConsoleProgressSink progress(200 * static_cast<int64_t>(documents.size()), stderr, draw);
    if (!JoinDocuments(session.registry, session.writer, documents, *output, &progress)) {
        session.prompt.ShowError("Unable to join files.");
        return kExitFailed;
    }
    std::printf("%s\n", output->c_str());
    return kExitOk;
}
