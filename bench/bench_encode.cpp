// Encoding speed of recordings: raw 44100 Hz stereo 16-bit input fed to the MP3 receiver in
// 100 ms chunks, as the device capture delivers it (conversion, encoding and the per-chunk append
// to the growing file included). Prints "SECONDS AUDIO_SECONDS" of the best of the runs.
#include "recording/MP3Receiver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_encode RAWFILE RUNS [KBPS]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int runs = std::atoi(argv[2]);
    const int kbps = argc > 3 ? std::atoi(argv[3]) : 256;
    constexpr size_t kChunk = 17640;
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        MP3Receiver receiver;
        receiver.bitrate = kbps;
        if (!receiver.Configure(nullptr) || !receiver.SetRecording(true))
            return 1;
        const std::string path = receiver.GetOutputPath();
        const auto start = std::chrono::steady_clock::now();
        for (size_t at = 0; at + kChunk <= raw.size(); at += kChunk)
            receiver.Receive(raw.data() + at, kChunk, kCdFormat);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (receiver.GetState() != IReceiver::kRunning)
            return 1;
        receiver.Finish();
        std::remove(path.c_str());
        best = std::min(best, seconds);
    }
    std::printf("%.3f %.3f\n", best, raw.size() / 176400.0);
    return 0;
}
