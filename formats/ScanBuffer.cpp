#include "formats/ScanBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

ScanBuffer::ScanBuffer(const ReadOnlyFile& file, size_t capacity)
    : m_file(file), m_capacity(std::max(capacity, 2 * kKeep)) {
    // A large buffer is given huge pages where the system offers them: faulting in 10 MiB of
    // small pages costs more than the scan itself on some machines.
    constexpr size_t kHugePage = 2 * 1024 * 1024;
    if (m_capacity >= kHugePage) {
        m_capacity = (m_capacity + kHugePage - 1) / kHugePage * kHugePage;
        m_data.reset(static_cast<uint8_t*>(std::aligned_alloc(kHugePage, m_capacity)));
        if (m_data)
            madvise(m_data.get(), m_capacity, MADV_HUGEPAGE);
    } else {
        m_data.reset(static_cast<uint8_t*>(std::malloc(m_capacity)));
    }
    if (!m_data)
        throw std::bad_alloc();
}

void ScanBuffer::FreeDeleter::operator()(uint8_t* p) const { std::free(p); }

size_t ScanBuffer::ReadFile(uint8_t* out, size_t length, int64_t position) const {
    const int64_t n = m_file.ReadAt(out, length, position);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// Refills the buffer so that it starts at most kKeep bytes before the position.
void ScanBuffer::Refill() {
    const int64_t end = m_start + static_cast<int64_t>(m_filled);
    size_t kept = 0;
    if (m_position >= m_start && m_position <= end) {
        // Keep up to kKeep bytes before the position so short backward steps stay inside.
        const int64_t from = std::max(m_start, m_position - static_cast<int64_t>(kKeep));
        kept = static_cast<size_t>(end - from);
        std::memmove(m_data.get(), m_data.get() + (from - m_start), kept);
        m_start = from;
    } else {
        m_start = std::max<int64_t>(0, m_position - static_cast<int64_t>(kKeep));
    }
    m_filled = kept + ReadFile(m_data.get() + kept, m_capacity - kept,
                               m_start + static_cast<int64_t>(kept));
}

size_t ScanBuffer::ReadBeyond(uint8_t* out, size_t length) {
    if (m_position < 0)
        return 0;
    const int64_t end = m_start + static_cast<int64_t>(m_filled);
    if (m_position < m_start || m_position + static_cast<int64_t>(length) > end)
        Refill();
    const int64_t available = m_start + static_cast<int64_t>(m_filled) - m_position;
    if (available <= 0 || m_position < m_start)
        return 0;
    const size_t n = std::min(length, static_cast<size_t>(available));
    std::memcpy(out, m_data.get() + (m_position - m_start), n);
    m_position += static_cast<int64_t>(n);
    return n;
}
