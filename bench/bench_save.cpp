// Saving a document made of several fragments of one file: `bench_save FILE OUTFILE FRAGMENTS RUNS`
// opens FILE, cuts one second out at evenly spaced places until the document has FRAGMENTS
// fragments, gives it a title and saves it to OUTFILE RUNS times. Prints the best time of one save
// in seconds and the size of the saved file, for scripts/run-benchmarks.sh to set against cp.
// What is timed is the writing of the file (frames or converted samples, header, tags, the rename
// over the target); opening a saved file again is the cost of opening any file and is left out.
#include "bench/BenchSession.h"
#include "editing/AudioDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_save FILE OUTFILE FRAGMENTS RUNS\n");
        return 2;
    }
    const int fragments = std::max(1, std::atoi(argv[3]));
    const int runs = std::max(1, std::atoi(argv[4]));
    BenchSession session;
    AudioDocument* document = session.Open(argv[1]);
    if (!document)
        return 1;
    // Last cut first, so the earlier positions stay where they were.
    const int64_t step = document->Duration() / fragments;
    for (int i = fragments - 1; i >= 1; --i)
        document->RemoveRange(i * step, 1000, false);
    document->Tags().title = "Benchmark";
    document->SetPath(argv[2]);

    // Saving as a new file, then replacing the file saved before (which waits for the disk).
    auto bestSave = [&](bool replace) {
        double best = 1e9;
        for (int run = 0; run < runs; ++run) {
            if (!replace)
                std::filesystem::remove(argv[2]);
            const auto start = std::chrono::steady_clock::now();
            if (!session.writer.Save(*document, SaveOptions::ForPart(), nullptr))
                return -1.0;
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    };
    const double asNew = bestSave(false);
    const double replacing = bestSave(true);
    if (asNew < 0 || replacing < 0)
        return 1;
    std::printf("%.4f %.4f %llu\n", asNew, replacing,
                static_cast<unsigned long long>(std::filesystem::file_size(argv[2])));
    return document->FragmentCount() == static_cast<size_t>(fragments) ? 0 : 1;
}
