/*
 * Checks OutputFile: appends mixed with WriteAt patches at earlier positions, a failure flag that
 * stays set once a write fails, and refusal to create a file in a missing folder.
 */
#include "formats/OutputFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::ReadAll;
using testsupport::TempDir;

TEST(OutputFile, AppendsAndPatchesAtPositions) {
    TempDir dir;
    OutputFile out;
    ASSERT_TRUE(out.Create(dir.File("a.bin")));
    ASSERT_TRUE(out.Write("abcdef", 6));
    // WriteAt patches bytes 1 and 2 without moving the append position, so gh lands at 6 and
    // Position reads 8.
    ASSERT_TRUE(out.WriteAt("XY", 2, 1));
    ASSERT_TRUE(out.Write("gh", 2));
    EXPECT_EQ(out.Position(), 8u);
    ASSERT_TRUE(out.Close());
    auto bytes = ReadAll(dir.File("a.bin"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "aXYdefgh");
}

TEST(OutputFile, FullDiskIsRememberedAsFailure) {
    OutputFile out;
    // /dev/full opens normally but fails writes for lack of space.
    ASSERT_TRUE(out.Create("/dev/full"));
    std::string block(1 << 16, 'x');
    EXPECT_FALSE(out.Write(block.data(), block.size()));
    EXPECT_TRUE(out.Failed());
    EXPECT_FALSE(out.Write("a", 1));  // stays failed
    EXPECT_FALSE(out.Close());
}

TEST(OutputFile, CannotCreateInMissingFolder) {
    OutputFile out;
    EXPECT_FALSE(out.Create("/nonexistent-folder/x.mp3"));
    EXPECT_FALSE(out.IsOpen());
}
