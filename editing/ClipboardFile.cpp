/*
 * Keeps one temporary audio file as the clipboard and gives each paste its own temporary copy of
 * it. Replacing the clipboard with a different file, or clearing it, deletes the old file from
 * disk.
 */
#include "editing/ClipboardFile.h"

#include "formats/OutputFile.h"
#include "formats/TempFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

std::string ClipboardFile::TakeCopy() const {
    if (!HasData())
        return {};
    const int in = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return {};
    int fd = -1;
    const std::string copy = CreateTempFile("CZC", &fd);
    if (copy.empty()) {
        ::close(in);
        return {};
    }
    OutputFile out;
    out.Adopt(fd, copy);
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || !out.Write(buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // A failing Close also fails the copy. Any failure deletes the temporary file, so the caller
    // gets either a whole copy or nothing.
    if (!out.Close() || !ok) {
        ::unlink(copy.c_str());
        return {};
    }
    return copy;
}

void ClipboardFile::Set(const std::string& path) {
    // Setting the same path again keeps the file; only a different path deletes the old one.
    if (path != m_path)
        Clear();
    m_path = path;
}

void ClipboardFile::Clear() {
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
}
