#pragma once
// A file being written: RAII over a POSIX descriptor with 64-bit positions. Write failures (a full
// disk, an I/O error) are remembered, so a caller can check once at the end.
#include <cstddef>
#include <cstdint>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;

    // Creates or truncates the file; returns false when it cannot be opened for writing.
    bool Create(const std::string& path);
    // Opens an existing file for writing in place, keeping its content; false when it cannot.
    bool OpenExisting(const std::string& path);
    // Takes ownership of an already open descriptor (for instance one made by mkstemp).
    void Adopt(int fd, const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

    // Writes everything or marks the file failed; returns false on failure.
    bool Write(const void* data, size_t length);
    // Writes at an absolute position without moving the append position.
    bool WriteAt(const void* data, size_t length, uint64_t position);
    uint64_t Position() const { return m_position; }
    bool Failed() const { return m_failed; }
    // From now on, every `bytes` appended start their way to the disk at once, so a Sync at the
    // end waits for little more than the last stretch (0 turns this off).
    void StartWritebackEvery(uint64_t bytes) { m_writebackStep = bytes; m_writebackFrom = m_position; }
    // Flushes to the disk; returns false when anything failed since the file was opened.
    bool Sync();
    bool Close();

private:
    int m_fd = -1;
    std::string m_path;
    uint64_t m_position = 0;
    bool m_failed = false;
    uint64_t m_writebackStep = 0;
    uint64_t m_writebackFrom = 0;
};
