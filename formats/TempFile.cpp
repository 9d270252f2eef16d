#include "formats/TempFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    int handle = ::mkostemp(name.data(), O_CLOEXEC);
    if (handle < 0)
        return {};
    ::fchmod(handle, S_IRUSR | S_IWUSR);
    if (fd)
        *fd = handle;
    else
        ::close(handle);
    return std::string(name.data());
}
