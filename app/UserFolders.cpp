/*
 * Resolves the per-user folders from environment variables, taking a value only when it is an
 * absolute path and otherwise falling back to the password database, ~/.config or the temporary
 * folder. MakeFolders creates missing parents first, recursively. PrivateRuntimeFolder prefers
 * $XDG_RUNTIME_DIR; otherwise it creates a per-uid folder and then checks it.
 */
#include "app/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unset, empty or relative value gives an empty string, which callers treat as absent; for
// example, HOME=home falls back.
std::string AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string UserHome() {
    std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    const passwd* entry = getpwuid(getuid());
    // With no password entry or home field, the root folder is the last resort.
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string("/");
}

std::string UserConfigHome() {
    std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    return config.empty() ? UserHome() + "/.config" : config;
}

bool MakeFolders(const std::string& path) {
    if (path.empty())
        return false;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    auto slash = path.find_last_of('/');
    // For example, "/a/b" first makes "/a"; "/a" has its slash at 0, so the recursion stops there.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return false;
    // EEXIST counts as success, as when the folder appeared between the stat and the mkdir.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string PrivateRuntimeFolder() {
    std::string runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return runtime;
    std::string temp = AbsoluteFromEnvironment("TMPDIR");
    std::string folder = (temp.empty() ? std::string("/tmp") : temp) + "/cadenzo-" +
                         std::to_string(static_cast<unsigned long>(getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Someone else may have made the folder first in a shared temporary folder: a socket there
    // would let them see or answer our instance, so only a folder private to us will do.
    struct stat info;
    // lstat does not follow a symbolic link, so a link fails S_ISDIR; any group or other
    // permission bit also rejects the folder.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return folder;
}
