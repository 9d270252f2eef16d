#pragma once
// Records what the test sound server's null sink plays (its monitor source), through parec, for
// checking what a playback really sounded like. Needs the services of with-test-services.sh.
// Test programs run in parallel, so a capture holds a lock on the sound server for its lifetime:
// no other capturing test plays into the sink meanwhile.
#include "support/TestSupport.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class MonitorCapture {
public:
    static constexpr int kRate = 44100;

    // Starts recording 44100 Hz stereo 16-bit; Started() tells whether parec runs.
    MonitorCapture();
    ~MonitorCapture();
    MonitorCapture(const MonitorCapture&) = delete;
    MonitorCapture& operator=(const MonitorCapture&) = delete;

    bool Started() const { return m_pid > 0; }
    // Ends the recording and returns the interleaved samples captured.
    std::vector<int16_t> Stop();

private:
    static pid_t Spawn(const char* const* argv, const char* output);
    static void End(pid_t& pid);

    int m_lockFd = -1;
    TempDir m_dir;
    std::string m_path;
    pid_t m_pid = -1;
    pid_t m_silencePid = -1;
};

}  // namespace testsupport
