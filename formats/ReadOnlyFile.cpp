/*
 * Opens a regular file read-only and reads it with pread at explicit positions, retrying any call
 * a signal interrupts, so reads never move a shared file position.
 */
#include "formats/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadOnlyFile::Open(const std::string& path) {
    // Closing first lets an open object be reopened without leaking its descriptor.
    Close();
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return false;
    struct stat st {};
    // Only regular files are sources: a folder or a device would never end or never read.
    if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

void ReadOnlyFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int64_t ReadOnlyFile::Size() const {
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int64_t ReadOnlyFile::ReadAt(void* out, size_t length, int64_t position) const {
    if (m_fd < 0 || position < 0)
        return -1;
    auto* bytes = static_cast<uint8_t*>(out);
    size_t done = 0;
    while (done < length) {
        // Each pass asks for the rest: with 4096 wanted and 1000 read, the next asks 3096 at
        // position+1000.
        ssize_t n = pread(m_fd, bytes + done, length - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done > 0 ? static_cast<int64_t>(done) : -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}
