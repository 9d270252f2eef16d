#include "RecordingTestSupport.h"

#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <cstdlib>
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

TonePlayer::TonePlayer(double frequency, double seconds, double amplitude) {
    char name[] = "/tmp/cadenzo-toneXXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    m_wav = name;
    testsupport::WriteWav16(m_wav, 44100, 2,
                            testsupport::MakePcm({{seconds, frequency, amplitude}}, 44100, 2));
    // A short latency makes the null sink render (and its monitor deliver) in real time rather
    // than in bursts of its default two seconds.
    const char* argv[] = {"paplay", "--latency-msec=20", m_wav.c_str(), nullptr};
    if (posix_spawnp(&m_pid, "paplay", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        m_pid = -1;
}

TonePlayer::~TonePlayer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    std::remove(m_wav.c_str());
}

void WaitUntilPlaying() { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); }

}  // namespace recordingtest
