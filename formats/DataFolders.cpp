#include "formats/DataFolders.h"

#include <system_error>

namespace {

// buildName: the entry beside the program or one folder above it; fromBin: the installed entry
// relative to the programs' folder; configured: the installed entry where the build put it.
std::vector<std::filesystem::path> Candidates(const std::string& buildName, const std::filesystem::path& fromBin,
                                              const std::filesystem::path& configured) {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path folder = exe.parent_path();
        candidates.push_back(folder / buildName);
        candidates.push_back(folder.parent_path() / buildName);
        candidates.push_back((folder / fromBin).lexically_normal());
    }
    candidates.push_back(configured);
    return candidates;
}

}  // namespace

std::vector<std::filesystem::path> DataFolderCandidates(const std::string& name) {
    return Candidates(name, std::filesystem::path(CADENZO_DATA_DIR_FROM_BIN) / name,
                      std::filesystem::path(CADENZO_DATA_DIR) / name);
}

std::vector<std::filesystem::path> LocaleFolderCandidates() {
    return Candidates("locale", CADENZO_LOCALE_DIR_FROM_BIN, CADENZO_LOCALE_DIR);
}
