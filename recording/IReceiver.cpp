#include "recording/IReceiver.h"

bool IReceiver::SetController(IFormatController* controller) {
    m_controller = controller;
    return true;
}

bool IReceiver::SetRecording(bool on) {
    m_recording = on;
    if (on)
        SetState(kRunning);
    else if (!m_preRecording)
        SetState(kStopped);
    return true;
}

bool IReceiver::SetPreRecording(bool on) {
    m_preRecording = on;
    if (on)
        SetState(kRunning);
    else if (!m_recording)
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
