/*
 * Records from the sound server on the thread that calls Run, either from a device's port or, for
 * the stereo-mix line, through loopback. Setters store their values under m_settingsLock, and Run
 * takes a snapshot of them. Stop, flush requests and the loopback flag share m_stopLock and one
 * condition variable, so that Flush on the caller's thread can wait for the loop to acknowledge
 * it. Each device and line query opens its own server connection.
 */
#include "recording/XPAudioCapture.h"

#include "recording/CaptureDevice.h"
#include "recording/IReceiver.h"
#include "recording/PulseContext.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

namespace {

constexpr int kPollMs = 300;
// Volume is kFullVolume * level / 100, so level 50 gives 32768.
constexpr uint32_t kFullVolume = 0x10000U;  // the server's 100 %

}  // namespace

// The first non-monitor source with that description wins; monitor sources never count as devices.
const PulseSource* FindDeviceSource(const std::vector<PulseSource>& sources, const std::string& device) {
    for (const PulseSource& source : sources)
        if (!source.isMonitor && source.description == device)
            return &source;
    return nullptr;
}

// A portless source has one line named like itself, the same name PrepareLine accepts.
std::vector<std::string> LineNamesOf(const PulseSource& source) {
    std::vector<std::string> names;
    for (const PulseSource::Port& port : source.ports)
        names.push_back(port.description);
    if (names.empty())
        names.push_back(source.description);
    return names;
}

// A failed connection or listing gives an empty list.
std::vector<std::string> XPAudioCapture::GetDeviceNames() {
    std::vector<std::string> names;
    PulseContext server;
    std::vector<PulseSource> sources;
    if (!server.Connect() || !server.ListSources(sources))
        return names;
    for (const PulseSource& source : sources)
        if (!source.isMonitor)
            names.push_back(source.description);
    return names;
}

std::vector<std::string> XPAudioCapture::GetLineNames(const std::string& deviceName) {
    PulseContext server;
    std::vector<PulseSource> sources;
    if (!server.Connect() || !server.ListSources(sources))
        return {};
    const PulseSource* source = FindDeviceSource(sources, deviceName);
    return source ? LineNamesOf(*source) : std::vector<std::string>{};
}

bool XPAudioCapture::LoopbackAvailable() {
    PulseContext server;
    return server.Connect();
}

void XPAudioCapture::SetLevel(int level) {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    // Out of range stores 0, not the nearest bound: both 101 and -1 give 0.
    m_level = level > 100 || level < 0 ? 0 : level;
}

int XPAudioCapture::GetLevel() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_level;
}

void XPAudioCapture::SetDeviceName(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_deviceName = name;
}

void XPAudioCapture::SetLineName(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_lineName = name;
}

void XPAudioCapture::SetStereoMixLine(bool isStereoMixLine) {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_isStereoMixLine = isStereoMixLine;
}

std::string XPAudioCapture::GetLastError() const {
    std::lock_guard<std::mutex> lock(m_stopLock);
    return m_lastError;
}

// The change happens under the lock and the notify follows its release, so woken waiters see the
// new value.
void XPAudioCapture::ChangeAndSignal(const std::function<void()>& change) {
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        change();
    }
    m_stopSignal.notify_all();
}

void XPAudioCapture::Stop() {
    ChangeAndSignal([this] { m_stopRequested = true; });
}

void XPAudioCapture::ClearStop() {
    std::lock_guard<std::mutex> lock(m_stopLock);
    m_stopRequested = false;
}

bool XPAudioCapture::WaitForStop(int ms) {
    std::unique_lock<std::mutex> lock(m_stopLock);
    return m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopRequested; });
}

XPAudioCapture::WakeReason XPAudioCapture::WaitForStopOrFlush(int ms) {
    std::unique_lock<std::mutex> lock(m_stopLock);
    m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms),
                          [this] { return m_stopRequested || m_flushRequests > m_flushesDone; });
    // A stop takes priority over a pending flush.
    if (m_stopRequested)
        return WakeReason::kStop;
    return m_flushRequests > m_flushesDone ? WakeReason::kFlush : WakeReason::kTimeout;
}

void XPAudioCapture::FlushDone() {
    // Marking every request made so far as done lets one delivery answer several callers, e.g.
    // requests 3 and done 1 gives done 3.
    ChangeAndSignal([this] { m_flushesDone = m_flushRequests; });
}

bool XPAudioCapture::Flush() {
    std::unique_lock<std::mutex> lock(m_stopLock);
    // Without a running loopback there is nothing queued to deliver.
    if (!m_loopbackRunning)
        return true;
    // Each caller takes a ticket. With 2 requests and 2 done, this call asks for 3 and waits until
    // done reaches 3.
    const uint64_t request = ++m_flushRequests;
    m_stopSignal.notify_all();
    // A loopback that ends before reaching the ticket also ends the wait, which then returns true.
    return m_stopSignal.wait_for(lock, std::chrono::seconds(5), [this, request] {
        return m_flushesDone >= request || !m_loopbackRunning;
    });
}

void XPAudioCapture::Fail(const std::string& error) {
    std::lock_guard<std::mutex> lock(m_stopLock);
    m_lastError = error;
}

bool XPAudioCapture::Run() {
    const auto started = std::chrono::steady_clock::now();
    m_state = kRunning;
    // Clears the previous run's error.
    Fail({});
    IReceiver* receiver;
    std::string device, line;
    int level;
    bool stereoMix;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        receiver = m_receiver;
        device = m_deviceName;
        line = m_lineName;
        level = m_level;
        stereoMix = m_isStereoMixLine;
    }
    auto setLoopbackRunning = [this](bool running) {
        ChangeAndSignal([this, running] { m_loopbackRunning = running; });
    };
    bool ok = false;
    // Nothing may leave the recorder's thread: a failure ends the run as a failed state.
    try {
        // Without a receiver, or with an empty device or line and no loopback in use, the run
        // fails with no error text.
        if (!receiver) {
            ok = false;
        } else if (stereoMix && LoopbackAvailable()) {
            setLoopbackRunning(true);
            ok = RunLoopback(receiver, started);
        } else if (device.empty() || line.empty()) {
            ok = false;
        } else {
            ok = RunDevice(receiver, device, line, level);
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        ok = false;
    }
    // Cleared on every outcome, which also wakes Flush waiters.
    setLoopbackRunning(false);
    m_state = ok ? kEnded : kFailed;
    if (receiver)
        receiver->Finish();
    std::lock_guard<std::mutex> lock(m_stopLock);
    // The stop request that ended this run is used up here, so the next run starts unstopped.
    m_stopRequested = false;
    return ok;
}

std::string XPAudioCapture::PrepareLine(const std::string& device, const std::string& line,
                                        int level, std::string* sourceName) {
    PulseContext server;
    std::vector<PulseSource> sources;
    if (!server.Connect() || !server.ListSources(sources))
        return Tr("Can't open Mixer Device.");
    const PulseSource* source = FindDeviceSource(sources, device);
    if (!source)
        return Tr("Device not found.");
    const PulseSource::Port* port = nullptr;
    // Without a break, the last port with that description is chosen.
    for (const PulseSource::Port& p : source->ports)
        if (p.description == line)
            port = &p;
    // A portless source accepts only a line named like the source itself.
    if (!port && !(source->ports.empty() && line == source->description))
        return Tr("Mixer's line not found.");
    level = std::clamp(level, 0, 100);
    // Mute, volume and port failures leave the source as it was; the recording still goes on,
    // as a line without such a control would.
    server.SetSourceMute(source->name, false);
    server.SetSourceVolume(source->name, source->channels,
                           static_cast<uint32_t>(uint64_t{kFullVolume} * level / 100));
    // The port is switched only when it differs from the active one.
    if (port && port->name != source->activePort)
        server.SetSourcePort(source->name, port->name);
    if (sourceName)
        *sourceName = source->name;
    return {};
}

bool XPAudioCapture::RunDevice(IReceiver* receiver, const std::string& device,
                               const std::string& line, int level) {
    std::string sourceName;
    std::string error = PrepareLine(device, line, level, &sourceName);
    CaptureDevice capture;
    if (error.empty())
        error = capture.Start(sourceName, receiver);
    if (!error.empty()) {
        Fail(error);
        return false;
    }
    int appliedLevel = level;
    bool ok = true;
    // Polls every 300 ms. The loop ends on a stop, when the receiver leaves kRunning, or when the
    // capture breaks; only a break counts as failure.
    while (!WaitForStop(kPollMs) && receiver->GetState() == IReceiver::kRunning) {
        if (capture.Broken()) {
            Fail(Tr("Can't open WaveIN Device."));
            ok = false;
            break;
        }
        int current = GetLevel();
        if (current != appliedLevel) {
            // The whole line is prepared again, which also unmutes it and reselects the port; the
            // result is ignored.
            PrepareLine(device, line, current);
            appliedLevel = current;
        }
    }
    capture.Stop();
    return ok;
}
