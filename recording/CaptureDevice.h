#pragma once
// Recording from one capture device: a stream of 44100 Hz stereo 16-bit from the source, read on a
// thread of its own in chunks of 0.1 s (17640 bytes) that go to the receiver in order. No call
// waits for the sound server longer than its time limit: a server that stalls breaks the stream.
#include "recording/PulseRecordStream.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class IReceiver;

class CaptureDevice {
public:
    static constexpr size_t kChunkBytes = 17640;

    CaptureDevice() = default;
    ~CaptureDevice();
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    // Starts recording the source; returns an empty text on success, else what failed.
    std::string Start(const std::string& sourceName, IReceiver* receiver);
    // Ends recording; waits until the chunk being delivered is through. Does nothing when idle.
    void Stop();
    // The stream broke while recording (the server went away or stalled, or the device vanished).
    bool Broken() const { return m_broken; }

private:
    void ReadLoop();

    std::unique_ptr<PulseRecordStream> m_stream;
    IReceiver* m_receiver = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_broken{false};
};
