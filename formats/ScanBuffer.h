#pragma once
// Sequential reading of a file for the frame scanner through a read-ahead buffer. Positions are
// 64-bit; the buffer keeps the last bytes of its previous fill so the scanner can step back a few
// bytes across a refill without touching the file again.
#include "formats/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ScanBuffer {
public:
    static constexpr size_t kCapacity = 0xA00000;    // 10 MiB: the buffered scan of a whole file
    static constexpr size_t kSmallCapacity = 0x10000; // 64 KiB: probing and rescans of a growing file
    static constexpr size_t kKeep = 100;              // bytes kept from the previous fill

    // Reads file (which must outlive this object) from position 0 through a buffer of capacity
    // bytes (at least twice kKeep).
    ScanBuffer(const ReadOnlyFile& file, size_t capacity);

    // Reads up to length bytes at the current position and advances past them; fewer at the end
    // of the file.
    size_t Read(uint8_t* out, size_t length) {
        // The scanner reads a header (four bytes) at a time: such reads inside the buffer are
        // copied here rather than through a library call.
        const int64_t at = m_position - m_start;
        if (length <= 4 && at >= 0 && at + static_cast<int64_t>(length) <= static_cast<int64_t>(m_filled)) {
            for (size_t i = 0; i < length; ++i)
                out[i] = m_data.get()[at + static_cast<int64_t>(i)];
            m_position += static_cast<int64_t>(length);
            return length;
        }
        return ReadBeyond(out, length);
    }
    void Seek(int64_t position) { m_position = position; }
    void Skip(int64_t distance) { m_position += distance; }
    int64_t Position() const { return m_position; }

private:
    // Read for what the buffer does not hold yet.
    size_t ReadBeyond(uint8_t* out, size_t length);
    void Refill();
    size_t ReadFile(uint8_t* out, size_t length, int64_t position) const;

    const ReadOnlyFile& m_file;
    size_t m_capacity;
    struct FreeDeleter {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, FreeDeleter> m_data;  // m_capacity bytes
    size_t m_filled = 0;       // valid bytes in m_data
    int64_t m_start = 0;       // file position of m_data[0]
    int64_t m_position = 0;    // logical read position
};
