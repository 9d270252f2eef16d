// Saving a document in the window: `bench_quick_save FILE RUNS` opens FILE as the window does
// (indexed, waveform built), then RUNS times deletes one minute from the middle and saves the
// document over its file, which the document then becomes (indexed again, its waveform carried
// over). FILE is replaced: give it a copy. Prints the best time of one save in seconds and the
// size of the saved file, for scripts/run-benchmarks.sh to set against cp.
#include "bench/BenchSession.h"
#include "editing/AudioDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_quick_save FILE RUNS\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[2]));
    BenchSession session;
    AudioDocument* document = session.Open(argv[1]);
    if (!document)
        return 1;
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        document->RemoveRange(document->Duration() / 2, 60000, true);
        const auto start = std::chrono::steady_clock::now();
        if (!session.writer.Save(*document, SaveOptions::ForDocument(), nullptr))
            return 1;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (document->FragmentCount() != 1 || document->Sources().front()->GetOverviewPeaks().empty())
            return 1;
    }
    std::printf("%.4f %llu\n", best, static_cast<unsigned long long>(std::filesystem::file_size(argv[1])));
    return 0;
}
