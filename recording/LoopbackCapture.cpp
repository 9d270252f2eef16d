// Loopback recording: what the default output plays, read from its monitor source in the
// server's own format on the recorder thread, and handed to the receiver by a VistaReceiverThread.
#include "recording/IReceiver.h"
#include "recording/LoopbackTimeline.h"
#include "recording/PulseContext.h"
#include "recording/VistaReceiverThread.h"
#include "recording/XPAudioCapture.h"

#include <pulse/pulseaudio.h>

namespace {

// Buffer of one second, read every half buffer.
constexpr int kBufferMs = 1000;

// A record stream on the default output's monitor, driven by its own server thread.
class MonitorStream {
public:
    ~MonitorStream() {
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

    bool Open(const PcmFormat& format) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), kPulseClientName);
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &MonitorStream::Signal, m_loop);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa_threaded_mainloop_start(m_loop) < 0)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        bool ok = WaitReady([this] { return pa_context_get_state(m_context); });
        if (ok) {
            pa_sample_spec spec{format.formatTag == 3 ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_S16LE,
                                static_cast<uint32_t>(format.sampleRate),
                                static_cast<uint8_t>(format.channels)};
            m_stream = pa_stream_new(m_context, "Loopback", &spec, nullptr);
            ok = m_stream != nullptr;
        }
        if (ok) {
            pa_stream_set_state_callback(m_stream, &MonitorStream::Signal, m_loop);
            const uint32_t bytesPerSecond =
                static_cast<uint32_t>(format.sampleRate * format.bytesPerSample * format.channels);
            pa_buffer_attr attr{};
            attr.maxlength = static_cast<uint32_t>(-1);
            attr.fragsize = bytesPerSecond / 10;
            ok = pa_stream_connect_record(m_stream, "@DEFAULT_MONITOR@", &attr,
                                          PA_STREAM_ADJUST_LATENCY) == 0 &&
                 WaitReady([this] { return pa_stream_get_state(m_stream); });
        }
        pa_threaded_mainloop_unlock(m_loop);
        return ok;
    }

    // Appends copies of everything the server has delivered; false when the stream broke.
    bool ReadAvailable(std::vector<LoopbackPacket>& out, const PcmFormat& format) {
        pa_threaded_mainloop_lock(m_loop);
        bool ok = pa_stream_get_state(m_stream) == PA_STREAM_READY;
        while (ok && pa_stream_readable_size(m_stream) > 0) {
            const void* data = nullptr;
            size_t bytes = 0;
            if (pa_stream_peek(m_stream, &data, &bytes) < 0) {
                ok = false;
                break;
            }
            if (bytes == 0)
                break;
            // A hole in the stream (data null) carries no sound; the timeline fills it.
            if (data) {
                const auto* p = static_cast<const uint8_t*>(data);
                out.push_back(LoopbackPacket{std::vector<uint8_t>(p, p + bytes), format});
            }
            pa_stream_drop(m_stream);
        }
        pa_threaded_mainloop_unlock(m_loop);
        return ok;
    }

private:
    static void Signal(pa_context*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }
    static void Signal(pa_stream*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    // Called with the loop locked; waits until the state is ready or bad.
    template <typename StateOf>
    bool WaitReady(StateOf stateOf) {
        for (;;) {
            auto state = stateOf();
            if (IsReady(state))
                return true;
            if (!IsGood(state))
                return false;
            pa_threaded_mainloop_wait(m_loop);
        }
    }
    static bool IsReady(pa_context_state_t s) { return s == PA_CONTEXT_READY; }
    static bool IsReady(pa_stream_state_t s) { return s == PA_STREAM_READY; }
    static bool IsGood(pa_context_state_t s) { return PA_CONTEXT_IS_GOOD(s); }
    static bool IsGood(pa_stream_state_t s) { return PA_STREAM_IS_GOOD(s); }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
};

}  // namespace

bool XPAudioCapture::RunLoopback(IReceiver* receiver, std::chrono::steady_clock::time_point started) {
    if (!receiver)
        return false;
    PulseSinkFormat sink;
    {
        PulseContext server;
        if (!server.Connect() || !server.DefaultSinkFormat(sink)) {
            Fail("No playback device.");
            return false;
        }
    }
    // The monitor is read in the output's own format; sample types other than 16-bit integer are
    // read as float, which loses nothing.
    PcmFormat format{sink.sampleRate, sink.isFloat ? 4 : 2, sink.channels, sink.isFloat ? 3 : 1};
    MonitorStream stream;
    if (!stream.Open(format)) {
        Fail("Can't open WaveIN Device.");
        return false;
    }
    VistaReceiverThread delivery(receiver);
    if (!delivery.Start())
        return false;
    // Skipping silence drops long silences anyway; otherwise stretches the server left without
    // data are filled with silence, so the file keeps the recording's timeline.
    // The timeline starts with the run, not when the server starts delivering.
    LoopbackTimeline timeline(format, !receiver->skipSilence, started);
    bool ok = true;
    while (receiver->GetState() == IReceiver::kRunning) {
        const WakeReason reason = WaitForStopOrFlush(kBufferMs / 2);
        std::vector<LoopbackPacket> packets;
        if (!stream.ReadAvailable(packets, format)) {
            Fail("Can't open WaveIN Device.");
            ok = false;
            break;
        }
        for (LoopbackPacket& packet : timeline.Place(std::move(packets), reason == WakeReason::kStop))
            delivery.Queue(std::move(packet));
        if (reason == WakeReason::kStop)
            break;
        if (reason == WakeReason::kFlush) {
            delivery.DeliverNow();
            FlushDone();
        }
    }
    delivery.CloseGateAndJoin();
    return ok;
}
