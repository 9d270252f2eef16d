#pragma once
// The capture of recordings on the sound server. A device is a source that is not a monitor
// (named by its description), a line is one of its ports (named by the port's description; a
// source without ports has one line named like the source). Recording a line unmutes the source,
// sets its volume from the level and makes the port active, then delivers 0.1 s chunks of 44100 Hz
// stereo 16-bit. The "What You Hear" line records the default output's monitor instead (loopback),
// in the server's own format.
#include "recording/IAudioCapture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

struct PulseSource;

class XPAudioCapture : public IAudioCapture {
public:
    enum State : int32_t { kRunning = 0, kFailed = 1, kEnded = 2 };

    bool Run() override;
    void Stop() override;
    std::vector<std::string> GetDeviceNames() override;
    std::vector<std::string> GetLineNames(const std::string& deviceName) override;

    // Stores the level; above 100 or below 0 stores 0. A running recording applies it within 0.3 s.
    void SetLevel(int level);
    int GetLevel() const;
    void SetDeviceName(const std::string& name);
    void SetLineName(const std::string& name);
    void SetStereoMixLine(bool isStereoMixLine);

    // Has a running loopback capture hand everything the server has delivered so far to the
    // receiver, and waits for that (up to 5 s); false when it did not happen. Device capture
    // delivers as it reads and returns at once.
    bool Flush();
    // Forgets a stop request that came after the last run had ended; called before a new run.
    void ClearStop();
    int32_t GetState() const { return m_state; }
    // What made the last run fail ("Device not found.", ...), empty after a normal end.
    std::string GetLastError() const;

    // Loopback capture exists: a sound server answers.
    static bool LoopbackAvailable();

private:
    bool RunDevice(IReceiver* receiver, const std::string& device, const std::string& line, int level);
    // started: when the run began, where the recording's timeline starts.
    bool RunLoopback(IReceiver* receiver, std::chrono::steady_clock::time_point started);
    // Unmutes the device's source, sets its volume and selects the line's port. Returns an empty
    // text and the source's server name on success, else what failed.
    std::string PrepareLine(const std::string& device, const std::string& line, int level,
                            std::string* sourceName = nullptr);
    // Waits up to ms for a stop request; true when one is pending.
    bool WaitForStop(int ms);
    enum class WakeReason { kTimeout, kStop, kFlush };
    // Waits up to ms for a stop or a flush request.
    WakeReason WaitForStopOrFlush(int ms);
    // The loop has delivered what a flush asked for.
    void FlushDone();
    // Changes the fields m_stopLock guards and wakes whoever waits for them.
    void ChangeAndSignal(const std::function<void()>& change);
    void Fail(const std::string& error);

    std::atomic<int32_t> m_state{kEnded};
    mutable std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stopRequested = false;
    bool m_loopbackRunning = false;  // guarded by m_stopLock, like the two below
    uint64_t m_flushRequests = 0;
    uint64_t m_flushesDone = 0;
    std::string m_lastError;  // guarded by m_stopLock
};

// The device (non-monitor source) of the given description, from a list of sources.
const PulseSource* FindDeviceSource(const std::vector<PulseSource>& sources, const std::string& device);
// The line names of a device source: its ports' descriptions, or its own description without ports.
std::vector<std::string> LineNamesOf(const PulseSource& source);
