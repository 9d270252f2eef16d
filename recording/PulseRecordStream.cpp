#include "recording/PulseRecordStream.h"

#include "recording/PulseContext.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <type_traits>

namespace {

// Holds the server thread's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

}  // namespace

PulseRecordStream::~PulseRecordStream() {
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

void PulseRecordStream::Signal(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseRecordStream*>(self)->m_loop, 0);
}

void PulseRecordStream::Signal(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseRecordStream*>(self)->m_loop, 0);
}

void PulseRecordStream::OnTimeLimit(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* stream = static_cast<PulseRecordStream*>(self);
    stream->m_timedOut = true;
    pa_threaded_mainloop_signal(stream->m_loop, 0);
}

template <typename StateOf>
bool PulseRecordStream::WaitReady(StateOf stateOf) {
    for (;;) {
        const auto state = stateOf();
        if constexpr (std::is_same_v<decltype(state), const pa_context_state_t>) {
            if (state == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(state))
                return false;
        } else {
            if (state == PA_STREAM_READY)
                return true;
            if (!PA_STREAM_IS_GOOD(state))
                return false;
        }
        if (m_timedOut)
            return false;
        pa_threaded_mainloop_wait(m_loop);
    }
}

bool PulseRecordStream::Open(const std::string& source, const PcmFormat& format, uint32_t fragmentBytes) {
    if (m_loop)
        return false;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), kPulseClientName);
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, &PulseRecordStream::Signal, this);
    // The whole set-up, connection and stream, gets the time limit once; when it passes, the
    // timer wakes the wait below, which gives up.
    const auto limit = std::chrono::duration_cast<std::chrono::microseconds>(PulseContext::kTimeLimit);
    pa_time_event* timer = pa_context_rttime_new(
        m_context, pa_rtclock_now() + static_cast<pa_usec_t>(limit.count()), &PulseRecordStream::OnTimeLimit, this);
    if (!timer || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_loop) < 0) {
        if (timer)
            pa_threaded_mainloop_get_api(m_loop)->time_free(timer);
        return false;
    }
    LoopLock lock(m_loop);
    bool ok = WaitReady([this] { return pa_context_get_state(m_context); });
    if (ok) {
        pa_sample_spec spec{format.formatTag == 3 ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_S16LE,
                            static_cast<uint32_t>(format.sampleRate), static_cast<uint8_t>(format.channels)};
        m_stream = pa_stream_new(m_context, "Recording", &spec, nullptr);
        ok = m_stream != nullptr;
    }
    if (ok) {
        pa_stream_set_state_callback(m_stream, &PulseRecordStream::Signal, this);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = fragmentBytes;
        // The server keeps its timing information up to date, so Latency never asks it.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        ok = pa_stream_connect_record(m_stream, source.c_str(), &attr, flags) == 0 &&
             WaitReady([this] { return pa_stream_get_state(m_stream); });
    }
    pa_threaded_mainloop_get_api(m_loop)->time_free(timer);
    return ok;
}

bool PulseRecordStream::ReadAvailable(const std::function<void(const uint8_t*, size_t)>& take) {
    if (!m_loop)
        return false;
    // The chunks are handed on with the loop locked: the server's thread waits meanwhile, which
    // costs it nothing but a copy's time (what comes in stays in its own buffer).
    LoopLock lock(m_loop);
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return false;
    while (pa_stream_readable_size(m_stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(m_stream, &data, &bytes) < 0)
            return false;
        if (bytes == 0)
            break;
        if (data)
            take(static_cast<const uint8_t*>(data), bytes);
        pa_stream_drop(m_stream);
    }
    return true;
}

std::optional<std::chrono::microseconds> PulseRecordStream::Latency() {
    if (!m_loop)
        return std::nullopt;
    // From the server's last timing report: the source's own delay, the way to us, and what the
    // server had written that is not read yet. The server's interpolated latency is not used: it
    // runs on with the clock while an idle monitor delivers nothing, taking the pause for delay.
    LoopLock lock(m_loop);
    const pa_timing_info* timing = m_stream ? pa_stream_get_timing_info(m_stream) : nullptr;
    if (!timing || timing->write_index_corrupt || timing->read_index_corrupt)
        return std::nullopt;
    const int64_t unread = std::max<int64_t>(0, timing->write_index - timing->read_index);
    const pa_usec_t usec = timing->source_usec + timing->transport_usec +
                           pa_bytes_to_usec(static_cast<uint64_t>(unread), pa_stream_get_sample_spec(m_stream));
    return std::chrono::microseconds(static_cast<int64_t>(usec));
}
