/*
 * Checks CreateTempFile with TMPDIR pointed at a fresh folder. Two calls give different paths in
 * that folder that start with the prefix, the returned descriptor accepts writes, and a new file
 * is empty with permissions 0600; a missing folder gives an empty path.
 */
#include "formats/TempFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ScopedTmpdir;
using testsupport::TempDir;

TEST(TempFile, CreatesPrivateUniqueFilesUnderTmpdir) {
    TempDir dir;
    ScopedTmpdir tmpdir(dir.Path().string());
    int fd = -1;
    std::string a = CreateTempFile("CZR", &fd);
    std::string b = CreateTempFile("CZR");

    ASSERT_FALSE(a.empty());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_NE(a, b);
    EXPECT_EQ(std::filesystem::path(a).parent_path(), dir.Path());
    EXPECT_EQ(std::filesystem::path(a).filename().string().rfind("CZR", 0), 0u);
    struct stat st{};
    ASSERT_EQ(::stat(b.c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits, so only the permissions are compared.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
}

TEST(TempFile, FailsInMissingFolder) {
    ScopedTmpdir tmpdir("/nonexistent-folder");
    EXPECT_TRUE(CreateTempFile("CZR").empty());
}
