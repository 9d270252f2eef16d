#include "formats/TempFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The temporary files the process made; names of files gone or renamed are dropped now and then.
class MadeFiles {
public:
    // mkostemp on the pattern, remembering the name in the same step: an interruption never
    // finds a file made but not yet known. The descriptor, or -1.
    int Create(std::vector<char>& pattern) {
        std::lock_guard<std::mutex> lock(m_lock);
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return fd;
        if (m_paths.size() >= kPruneAt)
            std::erase_if(m_paths, [](const std::string& p) { return ::access(p.c_str(), F_OK) != 0; });
        m_paths.emplace_back(pattern.data());
        return fd;
    }
    void RemoveAll() {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const std::string& path : m_paths)
            ::unlink(path.c_str());
        m_paths.clear();
    }

private:
    static constexpr size_t kPruneAt = 256;
    std::mutex m_lock;
    std::vector<std::string> m_paths;
};

// Never destroyed: a thread removing the files at an interruption may still reach it at exit.
MadeFiles& Made() {
    static MadeFiles* const made = new MadeFiles;
    return *made;
}

}  // namespace

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

std::string CreateTempFile(const std::string& prefix, int* fd) {
    return CreateTempFileIn(TempFolder(), prefix, fd);
}

std::string CreateTempFileIn(std::string folder, const std::string& prefix, int* fd) {
    if (folder.empty())
        folder = ".";
    if (folder.back() != '/')
        folder += '/';
    std::string pattern = folder + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp already creates with 0600; the explicit umask-proof mode keeps it so everywhere.
    const int handle = Made().Create(name);
    if (handle < 0)
        return {};
    ::fchmod(handle, S_IRUSR | S_IWUSR);
    if (fd)
        *fd = handle;
    else
        ::close(handle);
    return std::string(name.data());
}

void RemoveTemporaryFiles() { Made().RemoveAll(); }
