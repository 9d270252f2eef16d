// Playback figures over a file. "decode FILE REPEATS" decodes the whole file as the player does
// (51200-sample reads into 44100 Hz stereo) and prints the best wall time in seconds and the
// number of samples. "ring FILE SECONDS" plays that much of the file through the default output
// while a spinning thread keeps another processor busy, and prints the wall time of the playback
// and how often the sample ring ran dry. "start FILE REPEATS CLI" measures how long sound takes to
// reach the sound server after a start, heard on the default sink's monitor: the player started
// in this program (the window's Play), the batch tool's `play` started as a process, and paplay of
// the same file started the same way; it prints the three medians in milliseconds.
#include "editing/AudioDocument.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/ControllerFactory.h"
#include "playback/DecoderSlot.h"
#include "playback/PlayerControl.h"
#include "playback/PlayerThread.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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
    PlayerThread::Setup setup;
    setup.fragments = {Fragment{source, 0, 0, int64_t{seconds} * 1000}};
    setup.prompt = &prompt;
    auto player = std::make_shared<PlayerThread>(std::move(setup));
    const auto start = Clock::now();
    std::thread feeding([player] { player->Run(); });
    feeding.join();
    const double played = SecondsSince(start);
    busy = false;
    spinner.join();
    if (player->GetState() != PlayerThread::State::Finished)
        return 1;
    // The end of the playback is one shortfall; every other one is the ring running dry.
    const uint32_t shortfalls = player->RingShortfalls();
    std::printf("%.3f %u\n", played, shortfalls > 0 ? shortfalls - 1 : 0);
    return 0;
}

pid_t Spawn(std::vector<std::string> args, int outFd) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void End(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Listens to the default sink's monitor through parec with a short buffer.
class Monitor {
public:
    Monitor() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = Spawn({"parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=2",
                       "--device=@DEFAULT_MONITOR@"},
                      fds[1]);
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~Monitor() {
        End(m_pid);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Reads until a sample louder than silence arrives; false after limit.
    bool WaitForSound(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        int16_t buffer[4096];
        while (Clock::now() < deadline) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0)
                continue;
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            for (ssize_t i = 0; i < got / 2; ++i)
                if (buffer[i] > 1000 || buffer[i] < -1000)
                    return true;
        }
        return false;
    }
    // Reads what arrives for a while, so the next wait starts from silence.
    void Drain(std::chrono::milliseconds time) { WaitForSound(time); }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
};

// Median milliseconds from start() to sound on the monitor; stop() ends the sound.
double MedianStart(Monitor& monitor, int repeats, const std::function<void()>& start,
                   const std::function<void()>& stop) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        monitor.Drain(std::chrono::milliseconds(400));
        const auto begun = Clock::now();
        start();
        const bool heard = monitor.WaitForSound(std::chrono::seconds(5));
        times.push_back(heard ? SecondsSince(begun) * 1000.0 : 5000.0);
        stop();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int Start(const char* path, int repeats, const char* cli, IPromptSink& prompt) {
    Monitor monitor;
    SourceRegistry registry(prompt);
    registry.SetPreDecoding(false);
    IFormatController* source = registry.OpenSource(path, nullptr);
    if (!source)
        return 1;
    AudioDocument document(registry, 1, path, path);
    document.AppendFragment(source, 0, source->GetInfo().duration, false);
    PlayerControl player(&prompt);
    player.SetDocument(&document);
    const double engine = MedianStart(monitor, repeats, [&] { player.Play(); }, [&] { player.Stop(); });
    pid_t child = -1;
    auto run = [&](std::vector<std::string> args) {
        return [&child, args] { child = Spawn(args, STDOUT_FILENO); };
    };
    const auto end = [&child] { End(child); };
    const double batch = MedianStart(monitor, repeats, run({cli, "play", path}), end);
    const double paplay = MedianStart(monitor, repeats, run({"paplay", path}), end);
    std::printf("%.1f %.1f %.1f\n", engine, batch, paplay);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool start = argc == 5 && std::strcmp(argv[1], "start") == 0;
    if (!start && (argc < 4 || (std::strcmp(argv[1], "decode") && std::strcmp(argv[1], "ring")))) {
        std::fprintf(stderr,
                     "Usage: bench_playback decode FILE REPEATS | ring FILE SECONDS | start FILE REPEATS CLI\n");
        return 2;
    }
    ConsolePromptSink prompt(stderr);
    if (start)
        return Start(argv[2], std::max(1, std::atoi(argv[3])), argv[4], prompt);
    auto source = OpenController(argv[2], false, prompt, nullptr);
    if (!source) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    const int count = std::max(1, std::atoi(argv[3]));
    return std::strcmp(argv[1], "decode") == 0 ? Decode(source.get(), count)
                                                : Ring(source.get(), count, prompt);
}
