// Opens an MP3 file once as the program does (frame scan plus the four-thread waveform) and
// prints the wall time in seconds, the processor time in seconds, the peak resident memory of the
// process in KiB and the number of waveform entries, for comparison with decoding it by other
// means. Fails when the waveform does not have one entry per frame.
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: bench_peaks FILE\n");
        return 2;
    }
    ConsolePromptSink prompt(stderr);
    Mp3Controller controller(prompt);
    const auto start = std::chrono::steady_clock::now();
    if (!controller.Open(argv[1], true, nullptr)) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    const size_t entries = controller.GetOverviewPeaks().size();
    std::printf("%.6f %.6f %ld %zu\n", took.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
                usage.ru_maxrss, entries);
    return entries == controller.FrameCount() ? 0 : 1;
}
