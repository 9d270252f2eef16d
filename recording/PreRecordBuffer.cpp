/*
 * Keeps a deque of chunks with a running total of their durations; every change goes through
 * m_lock, and both Append and SetLimitMs trim the oldest chunks afterwards.
 */
#include "recording/PreRecordBuffer.h"

void PreRecordBuffer::SetLimitMs(int32_t limitMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_limitMs = limitMs;
    DropOverLimit();
}

void PreRecordBuffer::Append(PreRecordChunk chunk) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_totalMs += chunk.durationMs;
    m_chunks.push_back(std::move(chunk));
    DropOverLimit();
}

void PreRecordBuffer::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_chunks.clear();
    m_totalMs = 0;
}

bool PreRecordBuffer::Empty() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_chunks.empty();
}

int64_t PreRecordBuffer::TotalMs() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_totalMs;
}

void PreRecordBuffer::CopyOut(std::vector<uint8_t>& encoded, std::vector<int16_t>& pcm) const {
    std::lock_guard<std::mutex> lock(m_lock);
    encoded.clear();
    pcm.clear();
    for (const PreRecordChunk& c : m_chunks) {
        encoded.insert(encoded.end(), c.encoded.begin(), c.encoded.end());
        pcm.insert(pcm.end(), c.pcm.begin(), c.pcm.end());
    }
}

// Oldest chunks go until the total is at most the limit, so a single chunk longer than the limit
// is dropped as well and leaves the buffer empty; with limit 120000 and 119900 held, appending 300
// ms drops front chunks until the total is back within 120000.
void PreRecordBuffer::DropOverLimit() {
    while (!m_chunks.empty() && m_totalMs > m_limitMs) {
        m_totalMs -= m_chunks.front().durationMs;
        m_chunks.pop_front();
    }
}
