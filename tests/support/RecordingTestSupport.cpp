#include "support/RecordingTestSupport.h"

#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace recordingtest {

std::vector<int16_t> DecodeMp3(const std::string& path) {
    std::string raw = path + ".raw";
    std::string command = "mpg123 -q -s --stereo '" + path + "' > '" + raw + "' 2>/dev/null";
    std::vector<int16_t> samples;
    if (testsupport::RunCommand(command) != 0)
        return samples;
    std::vector<uint8_t> bytes = testsupport::ReadAll(raw);
    std::remove(raw.c_str());
    samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

double ToneFrequency(const std::vector<int16_t>& stereo, int sampleRate) {
    // Periods between upward crossings that come from well below zero; their median ignores the
    // gaps a starved player leaves in the server's output.
    std::vector<int64_t> periods;
    int64_t last = -1;
    bool armed = false;
    for (size_t i = 0; i < stereo.size() / 2; ++i) {
        const int v = stereo[2 * i];
        if (v < -1000) {
            armed = true;
        } else if (armed && v >= 0) {
            armed = false;
            if (last >= 0)
                periods.push_back(static_cast<int64_t>(i) - last);
            last = static_cast<int64_t>(i);
        }
    }
    if (periods.size() < 3)
        return 0.0;
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    // Periods are whole samples; average those near the median for a finer figure.
    const int64_t median = periods[periods.size() / 2];
    double sum = 0;
    int count = 0;
    for (int64_t p : periods)
        if (p >= median - 1 && p <= median + 1) {
            sum += p;
            ++count;
        }
    return sampleRate / (sum / count);
}

TonePlayer::TonePlayer(double frequency, double seconds, double amplitude, bool playNow) {
    const std::vector<int16_t> pcm = testsupport::MakePcm({{seconds, frequency, amplitude}}, 44100, 2);
    if (!playNow) {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
        const char* argv[] = {"paplay", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                              "--latency-msec=50", nullptr};
        if (posix_spawnp(&m_pid, "paplay", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[0]);
        m_input = pipeEnds[1];
        m_waiting = pcm;
        // Until its stream is up the player would take the tone late.
        const std::string hasStream = "pactl list sink-inputs | grep -q 'application.process.id = \"" +
                                      std::to_string(m_pid) + "\"'";
        for (int i = 0; i < 50 && m_pid > 0 && testsupport::RunCommand(hasStream) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return;
    }
    char name[] = "/tmp/cadenzo-toneXXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    m_wav = name;
    testsupport::WriteWav16(m_wav, 44100, 2, pcm);
    // A short latency makes the null sink render (and its monitor deliver) in real time rather
    // than in bursts of its default two seconds.
    const char* argv[] = {"paplay", "--latency-msec=20", m_wav.c_str(), nullptr};
    if (posix_spawnp(&m_pid, "paplay", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        m_pid = -1;
}

void TonePlayer::Play() {
    if (m_input < 0 || m_feeder.joinable())
        return;
    // The player reads as it plays; a player that is gone ends the feeding (EPIPE, the signal
    // blocked on this thread).
    m_feeder = std::thread([this] {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const auto* bytes = reinterpret_cast<const char*>(m_waiting.data());
        size_t left = m_waiting.size() * sizeof(int16_t);
        while (left > 0) {
            const ssize_t n = write(m_input, bytes, left);
            if (n <= 0)
                break;
            bytes += n;
            left -= static_cast<size_t>(n);
        }
    });
}

TonePlayer::~TonePlayer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_feeder.joinable())
        m_feeder.join();
    if (m_input >= 0)
        close(m_input);
    if (!m_wav.empty())
        std::remove(m_wav.c_str());
}

void WaitUntilPlaying() { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); }

}  // namespace recordingtest
