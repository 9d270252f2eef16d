// Playback figures over a file. "decode FILE REPEATS" decodes the whole file as the player does
// (51200-sample reads into 44100 Hz stereo) and prints the best wall time in seconds and the
// number of samples. "ring FILE SECONDS" plays that much of the file through the default output
// while a spinning thread keeps another processor busy, and prints the wall time of the playback
// and how often the sample ring ran dry.
#include "formats/ConsoleSinks.h"
#include "formats/ControllerFactory.h"
#include "playback/DecoderSlot.h"
#include "playback/PlayerThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Decode(IFormatController* source, int repeats) {
    double best = 1e30;
    int64_t samples = 0;
    std::vector<StereoSample16> chunk(PlayerThread::kChunkSamples);
    for (int i = 0; i < repeats; ++i) {
        DecoderSlot slot;
        const auto start = Clock::now();
        samples = 0;
        if (!slot.Open(Fragment{source, 0, 0, source->GetInfo().duration}))
            return 1;
        int64_t produced = 0;
        while (slot.Read(chunk.data(), PlayerThread::kChunkSamples, produced))
            samples += produced;
        best = std::min(best, SecondsSince(start));
    }
    std::printf("%.6f %lld\n", best, static_cast<long long>(samples));
    return 0;
}

int Ring(IFormatController* source, int seconds, IPromptSink& prompt) {
    std::atomic<bool> busy{true};
    std::thread spinner([&busy] {
        volatile uint64_t count = 0;
        while (busy.load(std::memory_order_relaxed))
            count = count + 1;
    });
    auto player = std::make_shared<PlayerThread>(
        std::vector<Fragment>{Fragment{source, 0, 0, int64_t{seconds} * 1000}}, 0, 0.75, &prompt);
    const auto start = Clock::now();
    std::thread feeding([player] { player->Run(); });
    feeding.join();
    const double played = SecondsSince(start);
    busy = false;
    spinner.join();
    if (!player->OpenError().empty()) {
        std::fprintf(stderr, "%s\n", player->OpenError().c_str());
        return 1;
    }
    // The end of the playback is one shortfall; every other one is the ring running dry.
    const uint32_t shortfalls = player->RingShortfalls();
    std::printf("%.3f %u\n", played, shortfalls > 0 ? shortfalls - 1 : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[1], "decode") && std::strcmp(argv[1], "ring"))) {
        std::fprintf(stderr, "Usage: bench_playback decode FILE REPEATS | ring FILE SECONDS\n");
        return 2;
    }
    ConsolePromptSink prompt(stderr);
    auto source = OpenController(argv[2], false, prompt, nullptr);
    if (!source) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    const int count = std::max(1, std::atoi(argv[3]));
    return std::strcmp(argv[1], "decode") == 0 ? Decode(source.get(), count)
                                                : Ring(source.get(), count, prompt);
}
