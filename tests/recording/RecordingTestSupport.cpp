#include "RecordingTestSupport.h"

#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <csignal>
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
    int64_t crossings = 0, first = -1, last = -1;
    const size_t frames = stereo.size() / 2;
    for (size_t i = 1; i < frames; ++i) {
        if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
            if (first < 0)
                first = static_cast<int64_t>(i);
            else
                ++crossings;
            last = static_cast<int64_t>(i);
        }
    }
    if (crossings < 1)
        return 0.0;
    return crossings * static_cast<double>(sampleRate) / static_cast<double>(last - first);
}

TonePlayer::TonePlayer(double frequency, double seconds, double amplitude) {
    char name[] = "/tmp/cadenzo-toneXXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    m_wav = name;
    testsupport::WriteWav16(m_wav, 44100, 2,
                            testsupport::MakePcm({{seconds, frequency, amplitude}}, 44100, 2));
    const char* argv[] = {"paplay", m_wav.c_str(), nullptr};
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

}  // namespace recordingtest
