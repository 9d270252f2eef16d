#pragma once
// A record stream on one source of the sound server, driven by a server thread of its own. Setting
// it up waits for the server at most PulseContext::kTimeLimit (a stalled server counts as none);
// reading and closing never wait for the server.
#include "recording/PcmFormat.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct pa_context;
struct pa_mainloop_api;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
struct timeval;

class PulseRecordStream {
public:
    PulseRecordStream() = default;
    ~PulseRecordStream();
    PulseRecordStream(const PulseRecordStream&) = delete;
    PulseRecordStream& operator=(const PulseRecordStream&) = delete;

    // Records the source (its server name, or "@DEFAULT_MONITOR@" for what the default output
    // plays) in format, delivered about fragmentBytes at a time. False when the server refused the
    // stream or did not set it up within the time limit.
    bool Open(const std::string& source, const PcmFormat& format, uint32_t fragmentBytes);

    // Hands take every chunk the server has delivered so far, in order; a hole the server reports
    // in the stream carries no sound and hands nothing. False when the stream broke.
    bool ReadAvailable(const std::function<void(const uint8_t* data, size_t bytes)>& take);

    // How long ago the newest sound read so far reached the source, as the server's last timing
    // report tells it; nothing while the server has not reported yet.
    std::optional<std::chrono::microseconds> Latency();

private:
    static void Signal(pa_context*, void* self);
    static void Signal(pa_stream*, void* self);
    static void OnTimeLimit(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    // Called with the loop locked; waits until the state is ready, bad, or the time limit passed.
    template <typename StateOf>
    bool WaitReady(StateOf stateOf);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    bool m_timedOut = false;  // guarded by the loop's lock
};
