/*
 * Writes one owned POSIX descriptor through pwrite at explicit offsets. Write appends at the
 * tracked position, while WriteAt patches bytes already written without moving that position. The
 * failure flag is sticky: once a write, fsync or close fails, later writes refuse, and Sync and
 * Close report false. Moves hand over the descriptor and leave -1 behind, so exactly one object
 * closes it.
 */
#include "formats/OutputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

OutputFile::~OutputFile() { Close(); }

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)),
      m_position(other.m_position), m_failed(other.m_failed), m_writebackStep(other.m_writebackStep),
      m_writebackFrom(other.m_writebackFrom) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor this object holds before taking the other's, so it is not leaked.
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_position = other.m_position;
        m_failed = other.m_failed;
        m_writebackStep = other.m_writebackStep;
        m_writebackFrom = other.m_writebackFrom;
    }
    return *this;
}

bool OutputFile::Create(const std::string& path) {
    Close();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    Adopt(fd, path);
    return true;
}

bool OutputFile::OpenExisting(const std::string& path) {
    Close();
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    Adopt(fd, path);
    return true;
}

void OutputFile::Adopt(int fd, const std::string& path) {
    // Adopt resets position, the failure flag and write-back state, so a reused object starts
    // clean; OpenExisting therefore writes from offset 0.
    Close();
    m_fd = fd;
    m_path = path;
    m_position = 0;
    m_failed = false;
    m_writebackStep = 0;
    m_writebackFrom = 0;
}

bool OutputFile::Write(const void* data, size_t length) {
    if (!WriteAt(data, length, m_position))
        return false;
    m_position += length;
    // With a step of 8 MiB starting at 0, the first write that brings the position to 8.5 MiB
    // starts write-back of [0, 8.5 MiB) and moves the mark to 8.5 MiB.
    if (m_writebackStep > 0 && m_position - m_writebackFrom >= m_writebackStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_writebackFrom),
                          static_cast<off_t>(m_position - m_writebackFrom), SYNC_FILE_RANGE_WRITE);
        m_writebackFrom = m_position;
    }
    return true;
}

bool OutputFile::WriteAt(const void* data, size_t length, uint64_t position) {
    // Refusing after a failure keeps later bytes from landing on a file already known to be
    // incomplete.
    if (m_fd < 0 || m_failed) {
        m_failed = true;
        return false;
    }
    const char* p = static_cast<const char*>(data);
    // pwrite may write less than asked, so the loop continues from where it stopped; an
    // interrupted call is retried, and a result of 0 counts as a failure, so the loop cannot spin.
    while (length > 0) {
        ssize_t n = ::pwrite(m_fd, p, length, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        p += n;
        length -= static_cast<size_t>(n);
        position += static_cast<uint64_t>(n);
    }
    return true;
}

bool OutputFile::Sync() {
    if (m_fd < 0)
        return false;
    // The result also reflects failures of earlier writes, not only of this fsync.
    if (::fsync(m_fd) != 0)
        m_failed = true;
    return !m_failed;
}

bool OutputFile::Close() {
    // Closing an already closed file only reports the sticky flag, so repeated calls (the
    // destructor included) are harmless.
    if (m_fd < 0)
        return !m_failed;
    if (::close(m_fd) != 0)
        m_failed = true;
    m_fd = -1;
    return !m_failed;
}
