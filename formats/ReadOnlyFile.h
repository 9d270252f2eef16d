#pragma once
// A file opened for reading: RAII over a POSIX descriptor, read with pread at 64-bit positions so
// several readers can share it without a common file position.
#include <cstddef>
#include <cstdint>
#include <string>

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    explicit ReadOnlyFile(const std::string& path) { Open(path); }
    ~ReadOnlyFile() { Close(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Current size of the file; -1 when it is not open or cannot be examined.
    int64_t Size() const;
    // Reads up to length bytes at position (fewer only at the end of the file); -1 on an error.
    int64_t ReadAt(void* out, size_t length, int64_t position) const;

private:
    int m_fd = -1;
};
