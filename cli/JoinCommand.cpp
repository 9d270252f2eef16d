// cadenzo-cli join: writes files one after another into one file, with the join command's checks.
#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "editing/CueSheetWriter.h"
#include "editing/JoinEngine.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <cstdio>

namespace {

const char kUsage[] =
    N_("Usage: cadenzo-cli join FILE FILE... -o OUTFILE [--no-seamless] [--cue-out FILE.cue] [--overwrite] [--quiet]\n"
    "  Joins the files in the given order (all MP3 of one MPEG version, layer and sample rate, or\n"
    "  all WAV).\n"
    "  --cue-out FILE.cue  also write a cue sheet of OUTFILE with one track where each input\n"
    "                      starts, titled after its title tag or its name\n"
    "  --no-seamless       plain cuts: every input's frames exactly as in its file (by default an\n"
    "                      input that does not start at its file's first frame starts cleanly:\n"
    "                      its first frames are repacked, without re-encoding)\n");

}  // namespace

int RunJoin(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(argc, argv, {"-o", "--cue-out"}, {"--seamless", "--no-seamless", "--overwrite", "--quiet"}, kUsage))
        return *done;
    // Fewer than two positional files is a usage error.
    if (args.Positional().size() < 2)
        return UsageError(Tr("join needs at least two FILEs"), kUsage);
    if (const auto wrong = args.CheckOutput("join", "OUTFILE", kUsage))
        return *wrong;
    const auto output = args.Value("-o");

    const auto cueOut = args.Value("--cue-out");
    // An empty --cue-out value is refused; leaving the option out means no cue sheet is written.
    if (cueOut && cueOut->empty())
        return UsageError(Tr("--cue-out needs FILE.cue"), kUsage);
    const bool draw = !args.Has("--quiet");
    CliSession session(true);
    session.writer.SetSeamlessCuts(!args.Has("--no-seamless"));
    session.registry.SetPreDecoding(false);  // joining copies frames; nothing reads the waveform
    std::vector<int32_t> ids;
    for (const auto& path : args.Positional()) {
        // Inputs are opened in order, and the first that fails to open ends the command with
        // kExitFailed.
        AudioDocument* document = session.Open(path, draw);
        if (!document)
            return kExitFailed;
        ids.push_back(document->Id());
    }
    // An empty result means the inputs cannot be joined together, and the job ends with
    // kExitFailed.
    std::vector<AudioDocument*> documents = CheckJoin(session.documents, ids, session.prompt);
    if (documents.empty())
        return kExitFailed;
    // The output is checked only after every input has opened and passed the join checks.
    if (const auto refused = CheckOutputFile(*output, args.Has("--overwrite")))
        return *refused;
    // The output may be one of the inputs: the join is written beside it and renamed over it
    // at the end, while its source still reads the old file.
    ConsoleProgressSink progress(200 * static_cast<int64_t>(documents.size()), stderr, draw);
    if (!JoinDocuments(session.registry, session.writer, documents, *output, &progress)) {
        session.prompt.ShowError(Tr("Unable to join files."));
        return kExitFailed;
    }
    std::printf("%s\n", output->c_str());
    if (cueOut) {
        // The cue sheet is written only after the join succeeds, from the same documents in join
        // order. The output path is printed before the cue sheet's path.
        if (!WriteCueSheet(*cueOut, JoinCueSheet(documents, *output, *cueOut)))
            return FailJob(TextFormat(Tr("Unable to create file \"%s\""), *cueOut));
        std::printf("%s\n", cueOut->c_str());
    }
    return kExitOk;
}
