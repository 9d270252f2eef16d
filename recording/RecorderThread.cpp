/*
 * Runs a capture's Run on its own thread. Start blocks until the body is seen holding the
 * process-wide RecorderRunningLock, or has already set m_started. Running turns false once Run
 * returns, which Recorder polls. The destructor joins the thread.
 */
#include "recording/RecorderThread.h"

#include "recording/IAudioCapture.h"

#include <chrono>
#include <system_error>

namespace {

constexpr int kHandshakeTries = 100;
constexpr auto kHandshakeInterval = std::chrono::milliseconds(50);

}  // namespace

std::mutex& RecorderRunningLock() {
    // The function-local static is created on first use.
    static std::mutex lock;
    return lock;
}

RecorderThread::~RecorderThread() { Join(); }

bool RecorderThread::Start() {
    m_running = true;
    try {
        m_thread = std::thread(&RecorderThread::Body, this);
    } catch (const std::system_error&) {
        m_running = false;
        return false;
    }
    for (int i = 0; i < kHandshakeTries; ++i) {
        // A failed try_lock means the body holds the lock, so Run is under way; a successful one
        // means not yet or already done.
        if (!RecorderRunningLock().try_lock())
            return true;
        RecorderRunningLock().unlock();
        // A capture that failed at once has come and gone between two tries.
        if (m_started)
            return true;
        std::this_thread::sleep_for(kHandshakeInterval);
    }
    // No sign of the body after 100 tries of 50 ms, which is 5 s.
    return false;
}

void RecorderThread::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

void RecorderThread::Body() {
    {
        std::lock_guard<std::mutex> running(RecorderRunningLock());
        m_started = true;
        m_capture.Run();
    }
    // Cleared only after the lock is released.
    m_running = false;
}
