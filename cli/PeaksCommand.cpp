// cadenzo-cli peaks: the waveform columns the view would draw for a time range of a file.
#include "cli/CliArgs.h"
#include "formats/ConsoleSinks.h"
#include "formats/ControllerFactory.h"
#include "formats/MessageCatalogues.h"
#include "formats/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int64_t kColumnsAtOnce = 1 << 16;
constexpr int64_t kStretchMs = 10000;

const char kUsage[] =
    N_("Usage: cadenzo-cli peaks FILE --columns N [--from MS] [--to MS] [--quiet]\n"
    "  Prints N lines \"LOW HIGH\": the smallest and largest unsigned 8-bit level (128 is\n"
    "  silence) of each column of [from, to), as the waveform view draws them.\n"
    "  --columns N  number of columns (at least 1)\n"
    "  --from MS    start of the range (default 0)\n"
    "  --to MS      end of the range (default the end of the file)\n"
    "  --quiet      no progress bar\n");

}  // namespace

int RunPeaks(int argc, char** argv) {
    CliArgs args;
    if (const auto done = args.ParseCommand(argc, argv, {"--columns", "--from", "--to"}, {"--quiet"}, kUsage))
        return *done;
    if (args.Positional().size() != 1)
        return UsageError(Tr("give exactly one file"), kUsage);
    if (!args.Has("--columns"))
        return UsageError(Tr("--columns is required"), kUsage);
    const auto columns = ParseInteger(*args.Value("--columns"));
    if (!columns || *columns < 1)
        return UsageError(Tr("--columns takes a whole number of at least 1"), kUsage);
    const auto from = ParseInteger(args.Value("--from").value_or("0"));
    if (!from || *from < 0)
        return UsageError(Tr("--from takes a time in milliseconds"), kUsage);
    std::optional<int64_t> to;
    if (args.Has("--to")) {
        to = ParseInteger(*args.Value("--to"));
        if (!to || *to <= *from)
            return UsageError(Tr("--to takes a time in milliseconds after --from"), kUsage);
    }

    const std::string& path = args.Positional().front();
    ConsolePromptSink prompt(stderr);
    // An MP3 source fills 100 units while it is indexed and 100 while its waveform is built.
    ConsoleProgressSink progress(200, stderr, !args.Has("--quiet"));
    auto controller = OpenController(path, true, prompt, &progress);
    if (!controller) {
        prompt.ShowError(TextFormat(Tr("Unable to open file \"%s\""), path));
        return kExitFailed;
    }
    const int64_t end = to.value_or(controller->GetInfo().duration);
    if (end <= *from)
        return UsageError(Tr("--from lies at or beyond the end of the file"), kUsage);
    // Up to a screenful of columns is one request, as the view makes it. More are asked for a
    // stretch of time at a time, each with its share of the columns, and printed as they come, so
    // memory stays bounded however many columns are asked for.
    const int64_t span = end - *from;
    const int64_t stretch = *columns <= kColumnsAtOnce ? span : kStretchMs;
    std::vector<PeakEntry> peaks;
    int64_t done = 0;
    for (int64_t at = *from; at < end; at += stretch) {
        const int64_t until = std::min(end, at + stretch);
        const auto upTo = static_cast<int64_t>(static_cast<long double>(*columns) * (until - *from) / span);
        const int64_t count = upTo - done;
        done = upTo;
        if (count == 0)
            continue;
        peaks.clear();
        const double msPerColumn = static_cast<double>(until - at) / static_cast<double>(count);
        if (!controller->GetPeaks(at, until, peaks, count, msPerColumn)) {
            prompt.ShowError(TextFormat(Tr("Unable to read the waveform of \"%s\""), path));
            return kExitFailed;
        }
        for (const PeakEntry& peak : peaks)
            std::printf("%u %u\n", peak.low, peak.high);
    }
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}
