// cadenzo-cli peaks: the waveform columns the view would draw for a time range of a file.
#include "cli/CliArgs.h"
#include "formats/ConsoleSinks.h"
#include "formats/ControllerFactory.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "Usage: cadenzo-cli peaks FILE --columns N [--from MS] [--to MS] [--quiet]\n"
    "  Prints N lines \"LOW HIGH\": the smallest and largest unsigned 8-bit level (128 is\n"
    "  silence) of each column of [from, to), as the waveform view draws them.\n"
    "  --columns N  number of columns (at least 1)\n"
    "  --from MS    start of the range (default 0)\n"
    "  --to MS      end of the range (default the end of the file)\n"
    "  --quiet      no progress bar\n";

}  // namespace

int RunPeaks(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(argc, argv, {"--columns", "--from", "--to"}, {"--quiet"}, kUsage))
        return *done;
    if (args.Positional().size() != 1)
        return UsageError("give exactly one file", kUsage);
    if (!args.Has("--columns"))
        return UsageError("--columns is required", kUsage);
    const auto columns = ParseInteger(*args.Value("--columns"));
    if (!columns || *columns < 1)
        return UsageError("--columns takes a whole number of at least 1", kUsage);
    const auto from = ParseInteger(args.Value("--from").value_or("0"));
    if (!from || *from < 0)
        return UsageError("--from takes a time in milliseconds", kUsage);
    std::optional<int64_t> to;
    if (args.Has("--to")) {
        to = ParseInteger(*args.Value("--to"));
        if (!to || *to <= *from)
            return UsageError("--to takes a time in milliseconds after --from", kUsage);
    }

    const std::string& path = args.Positional().front();
    ConsolePromptSink prompt(stderr);
    // An MP3 source fills 100 units while it is indexed and 100 while its waveform is built.
    ConsoleProgressSink progress(200, stderr, !args.Has("--quiet"));
    auto controller = OpenController(path, true, prompt, &progress);
    if (!controller) {
        prompt.ShowError("Unable to open file \"" + path + "\"");
        return kExitFailed;
    }
    const int64_t end = to.value_or(controller->GetInfo().duration);
    if (end <= *from)
        return UsageError("--from lies at or beyond the end of the file", kUsage);
    std::vector<PeakEntry> peaks;
    const double msPerColumn = static_cast<double>(end - *from) / static_cast<double>(*columns);
    if (!controller->GetPeaks(*from, end, peaks, *columns, msPerColumn)) {
        prompt.ShowError("Unable to read the waveform of \"" + path + "\"");
        return kExitFailed;
    }
    for (const PeakEntry& peak : peaks)
        std::printf("%u %u\n", peak.low, peak.high);
    return kExitOk;
}
