/*
 * Checks where the program keeps its configuration and its private runtime folder. Each test sets
 * HOME, XDG_CONFIG_HOME, TMPDIR or XDG_RUNTIME_DIR for one scope and then calls UserConfigHome or
 * PrivateRuntimeFolder.
 */
#include "app/UserFolders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ScopedEnvironmentVariable;
using testsupport::ScopedTmpdir;
using testsupport::TempDir;


TEST(UserFolders, ConfigHomeFollowsXdgOnlyWhenAbsolute) {
    ScopedEnvironmentVariable home("HOME", "/home/someone");
    {
        ScopedEnvironmentVariable config("XDG_CONFIG_HOME", "/elsewhere/config");
        EXPECT_EQ(UserConfigHome(), "/elsewhere/config");
    }
    // A relative, empty or unset XDG_CONFIG_HOME falls back to HOME plus "/.config".
    for (const char* ignored : {"relative/config", "", static_cast<const char*>(nullptr)}) {
        ScopedEnvironmentVariable config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(UserConfigHome(), "/home/someone/.config");
    }
}

TEST(UserFolders, FallbackSocketFolderMustBeOurOwnPrivateFolder) {
    TempDir dir;
    ScopedTmpdir tmpdir(dir.Path().string());
    ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", nullptr);
    // Without XDG_RUNTIME_DIR, the folder is "cadenzo-" plus the user id inside TMPDIR, and it is
    // created with mode 0700.
    const std::string expected = dir.File("cadenzo-" + std::to_string(getuid()));

    EXPECT_EQ(PrivateRuntimeFolder(), expected);
    struct stat info;
    ASSERT_EQ(::stat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder that others can enter, or a link planted in its place, is not used.
    ::chmod(expected.c_str(), 0755);
    // An empty result means the folder was refused.
    EXPECT_EQ(PrivateRuntimeFolder(), "");
    std::filesystem::remove(expected);
    std::filesystem::create_directory(dir.File("planted"));
    std::filesystem::create_directory_symlink(dir.File("planted"), expected);
    EXPECT_EQ(PrivateRuntimeFolder(), "");
}
