#pragma once
// The wall-clock timeline of a loopback recording. The monitor of an output that plays nothing
// delivers nothing, so a recording made of what arrived would skip every pause. Stretches the
// server left without data are filled with silence: at a read that brings nothing, and before the
// first data after one, so the sound lands where it was played and the file lasts as long as the
// recording ran. While data flows nothing is added, so a slow drift between the server's clock and
// the wall clock never puts silence into sound; the difference is made up in the next pause or at
// the end.
#include "recording/PcmFormat.h"

#include <chrono>
#include <cstdint>
#include <vector>

struct LoopbackPacket {
    std::vector<uint8_t> bytes;
    PcmFormat format;
};

class LoopbackTimeline {
public:
    using Clock = std::chrono::steady_clock;
    // A pause shorter than this is left alone (the server's delivery jitters by about as much).
    static constexpr int64_t kFillThresholdMs = 300;
    // How long sound takes from the monitor to us when the server has not said yet: what is on
    // its way arrives later and is never taken for a pause.
    static constexpr std::chrono::milliseconds kDefaultInFlight{100};

    // fill: whether pauses are filled at all (skipping silence drops them anyway).
    LoopbackTimeline(const PcmFormat& format, bool fill, Clock::time_point start = Clock::now());

    // The packets of one read, with silence put in front of them (a pause before them) or, at the
    // end of the recording, after them; now is the time of the read, inFlight how long ago the
    // newest sound read reached the monitor (the stream's latency).
    std::vector<LoopbackPacket> Place(std::vector<LoopbackPacket> packets, bool end, Clock::time_point now,
                                      std::chrono::microseconds inFlight = kDefaultInFlight);

private:
    int64_t FramesIn(int64_t ms) const;
    LoopbackPacket Silence(int64_t frames) const;

    PcmFormat m_format;
    bool m_fill;
    Clock::time_point m_start;
    int64_t m_placedFrames = 0;  // frames handed on so far, silence included
    bool m_idle = true;          // the last read brought nothing (nothing came yet at the start)
};
