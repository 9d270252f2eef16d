// Times the frame scanner alone over a file: prints the best wall time in seconds of several
// buffered scans and the frame count, for comparison with reading the file by other means.
#include "formats/CMP3Info.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_scan FILE [REPEATS]\n");
        return 2;
    }
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    double best = 1e30;
    uint32_t frames = 0;
    for (int i = 0; i < repeats; ++i) {
        CMP3Info info;
        const auto start = std::chrono::steady_clock::now();
        if (!info.Scan(argv[1], 0, true, nullptr)) {
            std::fprintf(stderr, "scan failed\n");
            return 1;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        frames = info.FrameCount();
    }
    std::printf("%.6f %u\n", best, frames);
    return 0;
}
