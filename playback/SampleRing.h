#pragma once
// The ring between the player's feeding thread (the only writer) and the output stream's callback
// (the only reader). Each index is written by one side only, so neither side waits for the other;
// the stop flag is the one shared state behind a lock, and the reader only ever tries that lock.
#include "playback/StereoSample16.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

// A sample value scaled by the playback volume: non-negative values are truncated toward zero,
// negative ones toward -1, so volume 0 leaves only 0 and -1.
int16_t ApplyVolume(int16_t sample, double volume);

class SampleRing {
public:
    static constexpr uint32_t kCapacity = 102400;

    SampleRing() = default;
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    // Either side. The reader may concurrently make this smaller, the writer larger.
    uint32_t Used() const;

    // --- writer only ---
    // Places that can be written without reaching the reader. The reader may concurrently make
    // this larger.
    uint32_t Free() const { return kCapacity - Used(); }
    // Appends count samples, wrapping at the end of the storage. count must be less than Free().
    void Write(const StereoSample16* samples, uint32_t count);

    // --- reader only (the output callback): never blocks, never allocates ---
    // Fills frameCount interleaved stereo frames from the ring, scaled by the volume, and zeros
    // after the last available sample. Returns false when the stream should complete: stop was
    // requested, the ring was empty, or nothing remains after this call.
    bool Drain(int16_t* out, unsigned long frameCount);

    // --- control (any thread but the reader) ---
    void SetStopRequested(bool stop);
    bool StopRequested() const;
    void SetVolume(double volume) { m_volume.store(volume, std::memory_order_relaxed); }
    double Volume() const { return m_volume.load(std::memory_order_relaxed); }

    // Reader calls that wanted more samples than the ring held (without a stop request). The end
    // of a playback makes one; any more mean the ring ran dry while playing.
    uint32_t Shortfalls() const { return m_shortfalls.load(std::memory_order_relaxed); }

private:
    // The reader's view of the stop flag: a held lock means a request is being made right now,
    // which the next callback sees.
    bool TryStopRequested() const;

    std::array<StereoSample16, kCapacity> m_samples{};
    std::atomic<uint32_t> m_readIndex{0};
    std::atomic<uint32_t> m_writeIndex{0};
    std::atomic<double> m_volume{0.75};
    std::atomic<uint32_t> m_shortfalls{0};
    mutable std::mutex m_lock;
    bool m_stopRequested = false;  // guarded by m_lock
};
