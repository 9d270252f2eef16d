#pragma once
// The recording feature: one capture, one receiver for the chosen format and the thread the
// capture runs on, kept in line with the recording settings. Recording and pre-recording are two
// activities of the same capture run; the run ends when neither is on.
#include "recording/CaptureInputs.h"
#include "recording/RecordingSettings.h"
#include "recording/XPAudioCapture.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IFormatController;
class IPromptSink;
class IReceiver;
class RecorderThread;

class Recorder {
public:
    Recorder();
    // Stops a running recording and pre-recording.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Brings capture and receiver in line with the settings, replacing a device or line that is
    // not available; false when no receiver can be made or no input can be used. Encoder set-up
    // problems go to prompt (may be null).
    bool Apply(IPromptSink* prompt = nullptr);
    // Takes new settings; does nothing when they equal the current ones.
    bool ApplySettings(const RecordingSettings& settings, IPromptSink* prompt = nullptr);
    const RecordingSettings& GetSettings() const { return m_settings; }

    // Starts recording into the controller's (empty) source; true when already recording.
    bool StartRecording(IFormatController* controller);
    void StopRecording();
    bool IsRecording() const;
    bool StartPreRecording();
    void StopPreRecording();
    bool IsPreRecording() const;

    // Recording level 0..100, also while recording.
    void SetLevel(int level);
    std::vector<std::string> GetDeviceNames();
    std::vector<std::string> GetLineNames(const std::string& deviceName);
    // Every input a recording can be made from, as the preferences list them.
    std::vector<CaptureInput> ListInputs();
    IFormatController* GetController() const;
    // Length of the pre-recorded sound at the start of the recording; -1 without a receiver.
    int32_t GetPreRecordedMs() const;
    // The last capture run could not use its input.
    bool CaptureFailed() const;
    IReceiver* GetReceiver() const { return m_receiver.get(); }

private:
    bool ThreadRuns() const;
    bool EnsureThreadRuns();
    void StopActivity(bool (IReceiver::*setActivity)(bool), bool otherActivityOn);
    // Stops the capture and waits up to 5 s for its thread to end.
    void StopCaptureAndWait();

    mutable std::recursive_mutex m_lock;  // one caller at a time
    RecordingSettings m_settings;
    XPAudioCapture m_capture;
    std::unique_ptr<IReceiver> m_receiver;
    std::unique_ptr<RecorderThread> m_thread;
};

// What the program runs at start and after the preferences were confirmed: stops background
// pre-recording, hands the stored settings to the recorder, writes the recorder's resolved
// settings back into stored (the caller saves them) and starts pre-recording when enabled.
void ApplyRecorderSettings(Recorder& recorder, RecordingSettings& stored, IPromptSink* prompt);
