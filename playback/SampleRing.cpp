/*
 * Write and Drain move samples through fixed storage. Both indices stay within [0, kCapacity), and
 * equal indices mean empty. Drain copies in at most two runs when the data wraps past the end of
 * the storage. The stop flag sits behind a mutex that the reader only tries, so the callback never
 * blocks.
 */
#include "playback/SampleRing.h"

#include <algorithm>
#include <cstring>

int16_t ApplyVolume(int16_t sample, double volume) {
    if (sample >= 0)
        return static_cast<int16_t>(static_cast<int32_t>(volume * sample));
    // Negative values are mirrored through -1 - sample, so -32768 scales without overflow. At
    // volume 0.5, 1000 gives 500, -1000 gives -1 - 499 = -500, and -32768 gives -16384.
    return static_cast<int16_t>(-1 - static_cast<int32_t>(volume * (-1 - sample)));
}

uint32_t SampleRing::Used() const {
    const uint32_t read = m_readIndex.load(std::memory_order_acquire);
    const uint32_t write = m_writeIndex.load(std::memory_order_acquire);
    // Wrapped case: read 102000 and write 100 give 102400 - 102000 + 100 = 500.
    return write >= read ? write - read : kCapacity - read + write;
}

void SampleRing::Write(const StereoSample16* samples, uint32_t count) {
    uint32_t write = m_writeIndex.load(std::memory_order_relaxed);
    // The first run goes up to the end of the storage and the rest to its start. Writing 250 at
    // 102300 puts 100 at the end and 150 at the start, leaving the index at 150.
    const uint32_t first = std::min(count, kCapacity - write);
    std::memcpy(&m_samples[write], samples, first * sizeof(StereoSample16));
    std::memcpy(&m_samples[0], samples + first, (count - first) * sizeof(StereoSample16));
    write += count;
    if (write >= kCapacity)
        write -= kCapacity;
    // The release store publishes the copied samples before the reader can see the new index.
    m_writeIndex.store(write, std::memory_order_release);
}

bool SampleRing::Drain(int16_t* out, unsigned long frameCount) {
    uint32_t read = m_readIndex.load(std::memory_order_relaxed);
    const uint32_t write = m_writeIndex.load(std::memory_order_acquire);
    unsigned long done = 0;
    bool more = false;
    // While a stop is seen, nothing is copied and the read index stays; the whole output is zeroed
    // below.
    const bool stop = TryStopRequested();
    if (!stop && read != write) {
        const double volume = Volume();
        auto copy = [&](uint32_t end) {
            while (read < end && done < frameCount) {
                out[2 * done] = ApplyVolume(m_samples[read].left, volume);
                out[2 * done + 1] = ApplyVolume(m_samples[read].right, volume);
                ++read;
                ++done;
            }
        };
        // When write is behind read the data wraps, so it is copied to the storage end first and
        // then from 0 up to write.
        copy(write > read ? write : kCapacity);
        if (read == kCapacity) {
            read = 0;
            copy(write);
        }
        m_readIndex.store(read, std::memory_order_release);
        // False when this call emptied the ring.
        more = read != write;
    }
    // An empty ring also counts as a shortfall, unless a stop was seen.
    if (!stop && done < frameCount)
        m_shortfalls.fetch_add(1, std::memory_order_relaxed);
    std::fill(out + 2 * done, out + 2 * frameCount, int16_t{0});
    return more;
}

void SampleRing::SetStopRequested(bool stop) {
    std::lock_guard lock(m_lock);
    m_stopRequested = stop;
}

bool SampleRing::StopRequested() const {
    std::lock_guard lock(m_lock);
    return m_stopRequested;
}

bool SampleRing::TryStopRequested() const {
    std::unique_lock lock(m_lock, std::try_to_lock);
    return lock.owns_lock() && m_stopRequested;
}
