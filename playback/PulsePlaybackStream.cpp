/*
 * Open connects the shared server, makes a 16-bit little-endian stereo stream at the output rate,
 * and waits under the loop lock until it is ready. From then on the server thread calls OnWrite,
 * which fills the server's buffer straight from the ring. When the ring runs out, OnWrite requests
 * a drain and stops writing, and OnDrained then clears m_active. m_active is also cleared by
 * OnState on a broken stream and by Stop. Close detaches the callbacks under the loop lock before
 * it releases the stream.
 */
#include "playback/PulsePlaybackStream.h"

#include "formats/MessageCatalogues.h"
#include "playback/PulsePlaybackServer.h"
#include "playback/StereoSample16.h"
#include "playback/SampleRing.h"
#include "recording/PulseContext.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {

constexpr size_t kFrameBytes = 2 * sizeof(int16_t);

}  // namespace

bool PulsePlaybackStream::Open(std::string& error) {
    // Closing first lets Open be called on an open stream without leaving the earlier stream
    // behind.
    Close();
    PulsePlaybackServer& server = PulsePlaybackServer::Instance();
    if (!server.Connect()) {
        error = Tr("Unable to initialize the audio output.");
        return false;
    }
    m_server = &server;
    pa_threaded_mainloop* loop = server.Loop();
    pa_threaded_mainloop_lock(loop);
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(kOutputSampleRate), 2};
    m_stream = pa_stream_new(server.Context(), "Playback", &spec, nullptr);
    bool ok = m_stream != nullptr;
    if (ok) {
        // The flags are set before the connect because the write callback can run during
        // WaitLocked's pauses, once the loop is unlocked.
        m_draining = false;
        m_active = true;
        pa_stream_set_state_callback(m_stream, &PulsePlaybackStream::OnState, this);
        pa_stream_set_write_callback(m_stream, &PulsePlaybackStream::OnWrite, this);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        // For 80 ms at 44100 Hz with 4-byte frames this is 3528 frames, or 14112 bytes. The -1
        // fields leave those sizes to the server.
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyMs * 1000, &spec));
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        // PA_STREAM_ADJUST_LATENCY makes the server size its buffering from tlength, and the
        // automatic timing updates keep the values PlayedMs reads current.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        ok = pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) == 0 &&
             server.WaitLocked([this] { return pa_stream_get_state(m_stream) == PA_STREAM_READY; },
                               [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)); },
                               std::chrono::steady_clock::now() + PulseContext::kTimeLimit);
    }
    pa_threaded_mainloop_unlock(loop);
    // A stream that was made but never became ready is released here as well.
    if (!ok) {
        Close();
        error = Tr("Unable to open the audio output stream.");
    }
    return ok;
}

void PulsePlaybackStream::Close() {
    m_active = false;
    if (!m_stream)
        return;
    pa_threaded_mainloop* loop = m_server->Loop();
    pa_threaded_mainloop_lock(loop);
    // The callbacks are detached under the lock first, so none of them runs with this object after
    // the stream is gone.
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
    pa_threaded_mainloop_unlock(loop);
}

int64_t PulsePlaybackStream::PlayedMs() const {
    if (!m_stream)
        return -1;
    pa_threaded_mainloop* loop = m_server->Loop();
    pa_threaded_mainloop_lock(loop);
    pa_usec_t usec = 0;
    // The call fails until the server's first timing report has arrived, which yields -1.
    const bool known = pa_stream_get_time(m_stream, &usec) == 0;
    pa_threaded_mainloop_unlock(loop);
    return known ? static_cast<int64_t>(usec / 1000) : -1;
}

void PulsePlaybackStream::OnState(pa_stream* stream, void* self) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        static_cast<PulsePlaybackStream*>(self)->m_active = false;
}

void PulsePlaybackStream::OnWrite(pa_stream* stream, size_t bytes, void* self) {
    auto* me = static_cast<PulsePlaybackStream*>(self);
    // Serves the server's request in as many pieces as pa_stream_begin_write hands out, and stops
    // early once the stream is inactive or draining.
    while (bytes >= kFrameBytes && me->m_active && !me->m_draining) {
        void* data = nullptr;
        size_t size = bytes;
        // The buffer offered may be smaller than bytes. A failure, or room for less than one
        // frame, ends the stream.
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data || size < kFrameBytes) {
            me->m_active = false;
            return;
        }
        // A trailing partial frame is dropped: a 10-byte buffer takes 2 frames, and 8 bytes are
        // written.
        const unsigned long frames = size / kFrameBytes;
        const bool more = me->m_ring.Drain(static_cast<int16_t*>(data), frames);
        // On a stop request Drain has written only zeros, so the buffer is cancelled instead of
        // written.
        if (!more && me->m_ring.StopRequested()) {
            pa_stream_cancel_write(stream);
            me->m_active = false;
            return;
        }
        pa_stream_write(stream, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        // The std::min keeps bytes from wrapping below zero when the server offered more than it
        // asked for.
        bytes -= std::min(bytes, frames * kFrameBytes);
        // Drain returned false without a stop, so these were the ring's last samples.
        if (!more) {
            // The ring played out: the stream ends once the server has played what it holds.
            me->m_draining = true;
            // Without a drain operation no OnDrained will come, so the stream ends here.
            if (pa_operation* drain = pa_stream_drain(stream, &PulsePlaybackStream::OnDrained, me))
                pa_operation_unref(drain);
            else
                me->m_active = false;
        }
    }
}

void PulsePlaybackStream::OnDrained(pa_stream*, int, void* self) {
    static_cast<PulsePlaybackStream*>(self)->m_active = false;
}
