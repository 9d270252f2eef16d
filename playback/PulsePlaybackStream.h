#pragma once
// One playback stream on the program's connection to the sound server, fed from a SampleRing on
// the server's thread. Opening waits for the server at most PulseContext::kTimeLimit; stopping and
// closing never wait for it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class PulsePlaybackServer;
class SampleRing;
struct pa_stream;

class PulsePlaybackStream {
public:
    // How much sound the server is asked to hold ahead of the speaker.
    static constexpr int64_t kTargetLatencyMs = 80;

    explicit PulsePlaybackStream(SampleRing& ring) : m_ring(ring) {}
    ~PulsePlaybackStream() { Close(); }
    PulsePlaybackStream(const PulsePlaybackStream&) = delete;
    PulsePlaybackStream& operator=(const PulsePlaybackStream&) = delete;

    // Connects to the server (once for the program) and opens the stream, which starts draining
    // the ring at once. False with the reason in error when the server is missing, refused the
    // stream or did not answer in time.
    bool Open(std::string& error);
    // True from Open until the ring has played out, the ring asked to stop, Stop was called or the
    // stream broke.
    bool IsActive() const { return m_active.load(); }
    // Ends the sound now; the server hears of it at the next Close.
    void Stop() { m_active = false; }
    // Milliseconds of the stream's sound that reached the speaker, from the server's timing
    // reports; -1 while none has come.
    int64_t PlayedMs() const;
    void Close();

private:
    static void OnState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);

    SampleRing& m_ring;
    PulsePlaybackServer* m_server = nullptr;
    pa_stream* m_stream = nullptr;
    std::atomic<bool> m_active{false};
    bool m_draining = false;  // the server thread's own
};
