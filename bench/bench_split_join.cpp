// Splitting, normalizing and joining a long MP3 as the program does, timed inside one process so
// that scripts/run-benchmarks.sh can set the figures beside the peer tools doing the same jobs.
// Usage: bench_split_join FILE WORKDIR RUNS. Prints the best wall times in seconds of: the split
// into 10 equal parts, +3 dB of the whole file, the split between silences, the join of the ten
// equal parts; then the number of parts the silence split wrote. The file is opened (indexed and
// its waveform built) before anything is timed, as it is in the program.
#include "editing/AudioDocument.h"
#include "editing/CutLines.h"
#include "editing/DocumentSet.h"
#include "editing/JoinEngine.h"
#include "editing/MP3Gain.h"
#include "editing/SourceRegistry.h"
#include "editing/SplitEngine.h"
#include "formats/ConsoleSinks.h"
#include "formats/OutputWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Best wall time of runs; prepare runs untimed before each; a negative time when the job failed.
double Best(int runs, const std::function<bool()>& job, const std::function<void()>& prepare) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const auto start = Clock::now();
        if (!job())
            return -1;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_split_join FILE WORKDIR RUNS\n");
        return 2;
    }
    const std::string file = argv[1], work = argv[2];
    const int runs = std::max(1, std::atoi(argv[3]));
    ConsolePromptSink prompt(stderr, true);
    SourceRegistry registry(prompt);
    DocumentSet documents(registry);
    OutputWriter writer(registry, prompt);
    SplitEngine engine(writer, prompt);
    AudioDocument* document = OpenDocument(documents, registry, file, nullptr);
    if (!document)
        return 1;
    const int64_t duration = document->Duration();
    const std::string parts = work + "/parts";
    auto fresh = [&] {
        fs::remove_all(parts);
        fs::create_directories(parts);
    };
    std::vector<std::string> written;
    auto splitEqual = [&] {
        written.clear();
        return engine.WriteParts(*document, RangesFromCutLines(CutEqualParts(duration, 10), duration), parts,
                                 nullptr, written) && written.size() == 10;
    };
    const double split = Best(runs, splitEqual, fresh);

    const std::string copy = work + "/gain.mp3";
    MP3Gain gain(prompt);
    const double normalize = Best(
        runs, [&] { return gain.ChangeGain(copy, 3, false, nullptr).empty(); },
        [&] { fs::copy_file(file, copy, fs::copy_options::overwrite_existing); });
    fs::remove(copy);

    size_t silenceParts = 0;
    const double bySilence = Best(
        runs,
        [&] {
            written.clear();
            const RegionList regions = SplitEngine::DetectSilence(*document, SilenceParams{});
            const bool ok = engine.WriteParts(*document, RangesBetweenRegions(regions, duration), parts, nullptr, written);
            silenceParts = written.size();
            return ok && silenceParts > 1;
        },
        fresh);

    fresh();
    if (!splitEqual())
        return 1;
    std::vector<AudioDocument*> pieces;
    for (const auto& path : written) {
        pieces.push_back(OpenDocument(documents, registry, path, nullptr));
        if (!pieces.back())
            return 1;
    }
    const std::string joined = work + "/joined.mp3";
    const double join = Best(
        runs, [&] { return JoinDocuments(registry, writer, pieces, joined, nullptr); }, [&] { fs::remove(joined); });
    fs::remove(joined);
    if (split < 0 || normalize < 0 || bySilence < 0 || join < 0)
        return 1;
    std::printf("%.4f %.4f %.4f %.4f %zu\n", split, normalize, bySilence, join, silenceParts);
    return 0;
}
