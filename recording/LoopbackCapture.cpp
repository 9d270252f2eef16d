// Loopback recording: what the default output plays, read from its monitor source in the
// server's own format on the recorder thread, and handed to the receiver by a VistaReceiverThread.
#include "recording/IReceiver.h"
#include "recording/LoopbackTimeline.h"
#include "recording/PulseContext.h"
#include "recording/PulseRecordStream.h"
#include "recording/VistaReceiverThread.h"
#include "recording/XPAudioCapture.h"
#include "formats/MessageCatalogues.h"

namespace {

// Buffer of one second, read every half buffer.
constexpr int kBufferMs = 1000;

}  // namespace

bool XPAudioCapture::RunLoopback(IReceiver* receiver, std::chrono::steady_clock::time_point started) {
    if (!receiver)
        return false;
    PulseSinkFormat sink;
    {
        PulseContext server;
        if (!server.Connect() || !server.DefaultSinkFormat(sink)) {
            Fail(Tr("No playback device."));
            return false;
        }
    }
    // The monitor is read in the output's own format; sample types other than 16-bit integer are
    // read as float, which loses nothing.
    PcmFormat format{sink.sampleRate, sink.isFloat ? 4 : 2, sink.channels, sink.isFloat ? 3 : 1};
    const auto bytesPerSecond = static_cast<uint32_t>(format.sampleRate * format.bytesPerSample * format.channels);
    PulseRecordStream stream;
    if (!stream.Open("@DEFAULT_MONITOR@", format, bytesPerSecond / 10)) {
        Fail(Tr("Can't open WaveIN Device."));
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
        const bool read = stream.ReadAvailable([&](const uint8_t* data, size_t bytes) {
            packets.push_back(LoopbackPacket{std::vector<uint8_t>(data, data + bytes), format});
        });
        if (!read) {
            Fail(Tr("Can't open WaveIN Device."));
            ok = false;
            break;
        }
        // What was just read reached the monitor this long ago: that places it on the timeline.
        const auto inFlight = stream.Latency().value_or(LoopbackTimeline::kDefaultInFlight);
        for (LoopbackPacket& packet : timeline.Place(std::move(packets), reason == WakeReason::kStop,
                                                     LoopbackTimeline::Clock::now(), inFlight))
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
