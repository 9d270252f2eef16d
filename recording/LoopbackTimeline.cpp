#include "recording/LoopbackTimeline.h"

#include <algorithm>

namespace {

// Data after a pause is placed this exactly: smaller differences are left as they are.
constexpr int64_t kMinFillMs = 20;

}  // namespace

LoopbackTimeline::LoopbackTimeline(const PcmFormat& format, bool fill, Clock::time_point start)
    : m_format(format), m_fill(fill), m_start(start) {}

int64_t LoopbackTimeline::FramesIn(int64_t ms) const { return ms * m_format.sampleRate / 1000; }

LoopbackPacket LoopbackTimeline::Silence(int64_t frames) const {
    const auto frameBytes = static_cast<size_t>(m_format.bytesPerSample * m_format.channels);
    // Zero bytes are silence in both 16-bit integer and float samples.
    return LoopbackPacket{std::vector<uint8_t>(static_cast<size_t>(frames) * frameBytes, 0), m_format};
}

std::vector<LoopbackPacket> LoopbackTimeline::Place(std::vector<LoopbackPacket> packets, bool end,
                                                    Clock::time_point now, std::chrono::microseconds inFlight) {
    const int64_t frameBytes = m_format.bytesPerSample * m_format.channels;
    int64_t arrived = 0;
    for (const LoopbackPacket& packet : packets)
        arrived += static_cast<int64_t>(packet.bytes.size()) / std::max<int64_t>(1, frameBytes);
    const int64_t elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start).count();
    const int64_t missing = FramesIn(elapsedMs) - m_placedFrames - arrived;

    int64_t before = 0, after = 0;
    if (m_fill && frameBytes > 0) {
        // At the end nothing more arrives: what is missing then (a pause, or sound the server
        // still held) becomes silence, so the file lasts until the stop.
        const int64_t inFlightFrames = inFlight.count() * m_format.sampleRate / 1000000;
        const int64_t pause = missing - (end ? 0 : inFlightFrames);
        if (end && pause > FramesIn(kMinFillMs))
            after = pause;
        else if (arrived > 0 && m_idle && pause > FramesIn(kMinFillMs))
            before = pause;  // the first data after a pause: the pause lasted until it was played
        else if (arrived == 0 && pause > FramesIn(kFillThresholdMs))
            before = pause;  // a pause going on: the timeline follows the clock
    }
    std::vector<LoopbackPacket> placed;
    if (before > 0)
        placed.push_back(Silence(before));
    m_placedFrames += before + arrived + after;
    for (LoopbackPacket& packet : packets)
        placed.push_back(std::move(packet));
    if (after > 0)
        placed.push_back(Silence(after));
    m_idle = arrived == 0;
    return placed;
}
