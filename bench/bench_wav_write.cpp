// Times writing a WAV source out as two fragments (its two halves) in its own format, the way a
// save writes a document's fragments: prints the best wall time in seconds of several writes.
#include "formats/OutputFile.h"
#include "formats/WavParser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: bench_wav_write SOURCE.wav OUTPUT [REPEATS]\n");
        return 2;
    }
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    WavParser wav;
    if (!wav.Open(argv[1], false, nullptr)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const AudioFileInfo target = wav.GetInfo();
    const int64_t half = target.duration / 2;
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        OutputFile out;
        const char header[44] = {};
        bool ok = out.Create(argv[2]) && out.Write(header, sizeof header) &&
                  wav.WriteRange(0, half, out, target, nullptr) &&
                  wav.WriteRange(half, target.duration - half, out, target, nullptr) && out.Close();
        if (!ok) {
            std::fprintf(stderr, "write failed\n");
            return 1;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("%.6f\n", best);
    return 0;
}
