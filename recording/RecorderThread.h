#pragma once
// The thread a recording or pre-recording runs on: it holds RecorderRunningLock while the
// capture's Run executes, which is how its starter learns that it is up.
#include <atomic>
#include <mutex>
#include <thread>

class IAudioCapture;

// Held by a running RecorderThread; the starter's handshake tries it.
std::mutex& RecorderRunningLock();

class RecorderThread {
public:
    explicit RecorderThread(IAudioCapture& capture) : m_capture(capture) {}
    ~RecorderThread();
    RecorderThread(const RecorderThread&) = delete;
    RecorderThread& operator=(const RecorderThread&) = delete;

    // Starts the thread and waits (up to 100 tries, 50 ms apart) until it holds the running
    // lock or has already finished. False when it could not be created or did not start.
    bool Start();
    // The capture has not returned yet.
    bool Running() const { return m_running; }
    // Waits until the capture has returned; callers stop the capture first.
    void Join();

private:
    void Body();

    IAudioCapture& m_capture;
    std::thread m_thread;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_running{false};
};
