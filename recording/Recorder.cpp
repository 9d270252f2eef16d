/*
 * Keeps one capture, one receiver and the capture's thread in line with RecordingSettings, behind
 * a recursive mutex so that public methods can call each other while it is held (Apply calls
 * StopRecording, which locks again). Apply, reached through ApplySettings, must come first:
 * StartRecording and StartPreRecording fail without a receiver. Recording and pre-recording are
 * flags on the receiver. Whichever activity starts first starts the thread, and StopActivity ends
 * the run only when the other activity is off. ApplyRecorderSettings gives the order of calls used
 * at start and after the preferences.
 */
#include "recording/Recorder.h"

#include "recording/MP3Receiver.h"
#include "recording/RecorderThread.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// 100 tries of 50 ms make the 5 s limit of StopCaptureAndWait.
constexpr int kWaitTries = 100;
constexpr auto kWaitInterval = std::chrono::milliseconds(50);

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Recorder::Recorder() = default;

// The stop request must come before the reset: the reset joins, and the join returns only once the
// capture's Run has returned.
Recorder::~Recorder() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_thread) {
        m_capture.Stop();
        m_thread.reset();  // joins
    }
}

// A thread object whose capture has already returned counts as not running; EnsureThreadRuns
// relies on this to replace it.
bool Recorder::ThreadRuns() const { return m_thread && m_thread->Running(); }

bool Recorder::Apply(IPromptSink* prompt) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Both activities are stopped before the receiver is reconfigured or replaced below.
    if (ThreadRuns()) {
        if (m_receiver && m_receiver->IsRecording())
            StopRecording();
        if (m_receiver && m_receiver->IsPreRecording())
            StopPreRecording();
    }
    // A receiver of another kind is detached from the capture before it is destroyed. MP3 is the
    // only kind made, so any other format leaves no receiver and returns false.
    if (!m_receiver || m_receiver->GetKind() != m_settings.recordFormat) {
        m_capture.SetReceiver(nullptr);
        m_receiver.reset();
        if (m_settings.recordFormat != IReceiver::kMp3)
            return false;
        m_receiver = std::make_unique<MP3Receiver>();
    }
    m_capture.SetReceiver(m_receiver.get());

    std::vector<std::string> devices = m_capture.GetDeviceNames();
    const bool loopback = XPAudioCapture::LoopbackAvailable();
    if (devices.empty() && !loopback)
        return false;
    if (!devices.empty()) {
        // An empty or unlisted device falls back to the first listed one, e.g. stored "USB Mic"
        // with devices {"Built-in", "HDMI"} becomes "Built-in".
        if (m_settings.inputDeviceName.empty() || !Contains(devices, m_settings.inputDeviceName))
            m_settings.inputDeviceName = devices.front();
        std::vector<std::string> lines = m_capture.GetLineNames(m_settings.inputDeviceName);
        // For a line the device lacks, loopback is preferred when a server answers and the stored
        // line name is kept; otherwise the device's stereo-mix line is looked up, and none means
        // failure.
        if (m_settings.inputLineName.empty() || !Contains(lines, m_settings.inputLineName)) {
            if (loopback) {
                m_settings.isStereoMixLine = true;
            } else {
                m_settings.inputLineName = m_capture.FindStereoMixLine(m_settings.inputDeviceName);
                if (m_settings.inputLineName.empty())
                    return false;
            }
        }
    } else {
        // Only what the computer plays can be recorded here.
        m_settings.isStereoMixLine = true;
    }
    m_capture.SetDeviceName(m_settings.inputDeviceName);
    m_capture.SetLineName(m_settings.inputLineName);
    // A stored level out of range (a hand-edited settings file) never reaches the server.
    m_settings.recordLevel = std::clamp(m_settings.recordLevel, 0, 100);
    m_capture.SetLevel(m_settings.recordLevel);
    m_capture.SetStereoMixLine(m_settings.isStereoMixLine);

    // The receiver's fields are set before Configure, which reports set-up problems to prompt.
    m_receiver->sampleRate = m_settings.recordSampleRate;
    m_receiver->bitrate = m_settings.bitRate;
    m_receiver->preRecordLimitMs = m_settings.preRecordLength;
    m_receiver->skipSilence = m_settings.skipSilence;
    m_receiver->Configure(prompt);
    return true;
}

bool Recorder::ApplySettings(const RecordingSettings& settings, IPromptSink* prompt) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Without a receiver nothing was applied yet, even when the values are the defaults.
    if (settings == m_settings && m_receiver)
        return true;
    // The current receiver is finished before the settings are replaced, even when Apply will keep
    // it.
    if (m_receiver)
        m_receiver->Finish();
    m_settings = settings;
    return Apply(prompt);
}

bool Recorder::StartRecording(IFormatController* controller) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // An active recording keeps its controller; the one passed is ignored.
    if (IsRecording())
        return true;
    // The controller is set before the recording flag, and a refusal by either one returns before
    // any thread is started.
    if (!m_receiver || !m_receiver->SetController(controller) || !m_receiver->SetRecording(true))
        return false;
    if (EnsureThreadRuns())
        return true;
    m_receiver->SetRecording(false);  // ready for the next start
    return false;
}

void Recorder::StopRecording() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!IsRecording())
        return;
    // With pre-recording the capture goes on: what it has captured up to now still belongs to
    // the recording, not to the next one's pre-recorded start.
    if (m_receiver->IsPreRecording())
        m_capture.Flush();
    // Pre-recording is the other activity that may keep the capture going.
    StopActivity(&IReceiver::SetRecording, m_receiver->IsPreRecording());
}

// setActivity is SetRecording or SetPreRecording. When the capture is stopped instead, the
// receiver's flag is left alone; IsRecording and IsPreRecording still turn false once the thread
// has ended, because both also require ThreadRuns.
void Recorder::StopActivity(bool (IReceiver::*setActivity)(bool), bool otherActivityOn) {
    // The capture goes on for the other activity; only when none is left does it end.
    if (otherActivityOn)
        (m_receiver.get()->*setActivity)(false);
    else
        StopCaptureAndWait();
}

bool Recorder::IsRecording() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return ThreadRuns() && m_receiver && m_receiver->IsRecording();
}

bool Recorder::StartPreRecording() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (IsPreRecording())
        return true;
    if (!m_receiver)
        return false;
    m_receiver->SetPreRecording(true);
    // When recording already runs the thread, pre-recording joins that run.
    return EnsureThreadRuns();
}

void Recorder::StopPreRecording() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (IsPreRecording())
        StopActivity(&IReceiver::SetPreRecording, m_receiver->IsRecording());
}

bool Recorder::IsPreRecording() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return ThreadRuns() && m_receiver && m_receiver->IsPreRecording();
}

void Recorder::SetLevel(int level) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Clamping here keeps m_settings and the capture in agreement: 150 becomes 100, where
    // XPAudioCapture::SetLevel alone would store 0.
    level = std::clamp(level, 0, 100);
    m_settings.recordLevel = level;
    m_capture.SetLevel(level);
}

// Not locked; each call queries the sound server afresh.
std::vector<std::string> Recorder::GetDeviceNames() { return m_capture.GetDeviceNames(); }

std::vector<std::string> Recorder::GetLineNames(const std::string& deviceName) {
    return m_capture.GetLineNames(deviceName);
}

std::vector<CaptureInput> Recorder::ListInputs() { return ListCaptureInputs(m_capture); }

IFormatController* Recorder::GetController() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_receiver ? m_receiver->GetController() : nullptr;
}

int32_t Recorder::GetPreRecordedMs() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_receiver ? m_receiver->GetPreRecordedMs() : -1;
}

// Reflects the last Run's result until the next Run begins.
bool Recorder::CaptureFailed() const { return m_capture.GetState() == XPAudioCapture::kFailed; }

// Called with m_lock held by StartRecording or StartPreRecording.
bool Recorder::EnsureThreadRuns() {
    if (ThreadRuns())
        return true;
    // ClearStop follows the join so that a Stop issued after the previous run ended does not end
    // the new run at once.
    m_thread.reset();  // joins a thread whose capture has already returned
    m_capture.ClearStop();
    m_thread = std::make_unique<RecorderThread>(m_capture);
    if (m_thread->Start())
        return true;
    // The stop request lets a thread that did start but missed the handshake end, so the reset's
    // join can return.
    m_capture.Stop();
    m_thread.reset();
    return false;
}

void Recorder::StopCaptureAndWait() {
    m_capture.Stop();
    // A thread still running after 5 s is kept; ThreadRuns then stays true and the next start
    // reuses it.
    for (int i = 0; i < kWaitTries && ThreadRuns(); ++i)
        std::this_thread::sleep_for(kWaitInterval);
    // Only a finished thread is reset, so this reset never blocks on a join.
    if (m_thread && !m_thread->Running())
        m_thread.reset();
}

// Pre-recording is stopped first because ApplySettings returns early for unchanged settings and
// would otherwise leave the old run going.
void ApplyRecorderSettings(Recorder& recorder, RecordingSettings& stored, IPromptSink* prompt) {
    if (recorder.IsPreRecording())
        recorder.StopPreRecording();
    recorder.ApplySettings(stored, prompt);
    // stored receives the resolved device, line, stereo-mix flag and clamped level.
    stored = recorder.GetSettings();
    if (stored.usePreRecording)
        recorder.StartPreRecording();
}
