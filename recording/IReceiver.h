#pragma once
// Where captured sound goes: a receiver takes the chunks a capture delivers and turns them into a
// growing audio file (recording) and/or a buffer of the last minutes (pre-recording). The capture
// keeps running while state() is 0 and ends when it becomes 1 (failed) or 2 (both activities off).
#include "recording/PcmFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class IFormatController;
class IPromptSink;

class IReceiver {
public:
    enum State : int32_t { kRunning = 0, kFailed = 1, kStopped = 2 };
    // Kinds of receivers; only MP3 has an implementation.
    enum Kind : int32_t { kMp3 = 0, kWav = 1 };

    virtual ~IReceiver() = default;
    // Ends both activities.
    virtual void Finish() = 0;
    // Consumes one chunk; false when it was not (fully) taken.
    virtual bool Receive(const uint8_t* data, size_t bytes, const PcmFormat& format) = 0;
    virtual int32_t GetKind() const = 0;
    // Accepts only a controller of the receiver's kind (an Mp3Controller for MP3).
    virtual bool SetController(IFormatController* controller);
    virtual IFormatController* GetController() const { return m_controller; }
    virtual bool SetRecording(bool on);
    virtual bool SetPreRecording(bool on);
    virtual bool IsRecording() const { return m_recording; }
    virtual bool IsPreRecording() const { return m_preRecording; }
    // Length of the pre-recorded sound put in front of the current recording.
    virtual int32_t GetPreRecordedMs() const = 0;
    // (Re)creates the encoder from the parameters below; problems are reported through prompt
    // (may be null) and leave the receiver without an encoder.
    virtual bool Configure(IPromptSink* prompt) = 0;

    int32_t GetState() const;

    // Encoder parameters, read by Configure.
    int32_t sampleRate = 44100;
    int32_t bitrate = 256;
    int32_t preRecordLimitMs = 120000;
    bool skipSilence = false;

protected:
    void SetState(int32_t state);
    // Turns one activity on or off; the state stays running while the other one is on.
    bool SetActivity(std::atomic<bool>& activity, const std::atomic<bool>& other, bool on);

    // Set on the controlling thread, read by the delivery thread and by status queries.
    std::atomic<IFormatController*> m_controller{nullptr};
    std::atomic<bool> m_recording{false};
    std::atomic<bool> m_preRecording{false};

private:
    // The capture loop polls the state from its own thread.
    mutable std::mutex m_stateLock;
    int32_t m_state = kStopped;
};
