/*
 * Finds the sound helper program and replaces this process with it through execv, so control comes
 * back only when the exec fails.
 */
#include "cli/SoundProgram.h"

#include "cli/CliArgs.h"
#include "formats/MessageCatalogues.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kSoundProgram = "cadenzo-cli-sound";

// Next to this program (a build tree), else where the installation puts it relative to this
// program's folder.
std::string SoundProgramPath() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path beside = folder / kSoundProgram;
    // When the link cannot be read, the folder is empty and the path is the bare program name,
    // which execv looks up relative to the working directory.
    if (error || ::access(beside.c_str(), X_OK) == 0)
        return beside;
    return (folder / CADENZO_SOUND_PROGRAM_DIR / kSoundProgram).lexically_normal();
}

}  // namespace

int RunInSoundProgram(char** argv) {
    const std::string path = SoundProgramPath();
    // The new program sees its own path as argv[0]; the rest of argv, the command name included,
    // is passed on unchanged.
    argv[0] = const_cast<char*>(path.c_str());
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, Tr("cadenzo-cli: Unable to start \"%s\": %s\n"), path.c_str(), std::strerror(errno));
    return kExitFailed;
}
