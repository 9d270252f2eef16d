#pragma once
// The last minutes of encoded sound, kept while pre-recording so that a recording started later
// can begin with them. Each chunk keeps its MP3 bytes and its PCM (44100 Hz stereo 16-bit, for the
// waveform). Appending drops the oldest chunks while the total exceeds the limit.
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct PreRecordChunk {
    int32_t durationMs = 0;
    std::vector<uint8_t> encoded;
    std::vector<int16_t> pcm;
};

class PreRecordBuffer {
public:
    void SetLimitMs(int32_t limitMs);
    void Append(PreRecordChunk chunk);
    void Clear();
    bool Empty() const;
    // Sum of the chunks' durations.
    int64_t TotalMs() const;
    // Copies of all encoded bytes and all PCM, oldest first.
    void CopyOut(std::vector<uint8_t>& encoded, std::vector<int16_t>& pcm) const;

private:
    void DropOverLimit();

    mutable std::mutex m_lock;
    std::deque<PreRecordChunk> m_chunks;
    int64_t m_totalMs = 0;
    int32_t m_limitMs = 120000;
};
