/*
 * Keeps the base receiver's activity flags and its locked state. Turning either activity on marks
 * the receiver running, and the state becomes stopped only once both activities are off.
 */
#include "recording/IReceiver.h"

// The base class takes any controller, null included, and always reports success.
bool IReceiver::SetController(IFormatController* controller) {
    m_controller = controller;
    return true;
}

bool IReceiver::SetRecording(bool on) { return SetActivity(m_recording, m_preRecording, on); }

bool IReceiver::SetPreRecording(bool on) { return SetActivity(m_preRecording, m_recording, on); }

bool IReceiver::SetActivity(std::atomic<bool>& activity, const std::atomic<bool>& other, bool on) {
    activity = on;
    if (on)
        SetState(kRunning);
    else if (!other)
        SetState(kStopped);
    return true;
}

int32_t IReceiver::GetState() const {
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_state;
}

void IReceiver::SetState(int32_t state) {
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state = state;
}
