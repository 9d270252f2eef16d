/*
 * Writes a file through a uniquely named temporary beside it, then renames it into place.
 */
#include "app/AtomicFile.h"

#include "app/UserFolders.h"
#include "formats/OutputFile.h"

#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

bool ReplaceFileAtomically(const std::string& path, const std::string& text, mode_t mode) {
    auto slash = path.find_last_of('/');
    // A path with no slash, or only a leading one, needs no folder created.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string temporary = name.data();
    OutputFile file;
    file.Adopt(fd, temporary);
    // The data is synced before the rename so that the target never names an unwritten file.
    bool ok = ::fchmod(fd, mode) == 0 && file.Write(text.data(), text.size()) && file.Sync();
    // Close runs even after an earlier failure, so the descriptor is always released.
    ok = file.Close() && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
