// Cut lines, the parts derived from them and from silence regions, and part names.
#include "editing/CutLines.h"
#include "editing/SplitRange.h"

#include <gtest/gtest.h>

namespace {

// CutEqualParts is expected to place lines at multiples of the whole-number step length/parts.
// 10000/3 gives a step of 3333, so lines fall at 3333 and 6666. A single part needs no line.
TEST(CutLines, PlacementMethods) {
    EXPECT_EQ(CutEqualParts(10000, 3), (CutLineList{3333, 6666}));
    EXPECT_EQ(CutEqualParts(10000, 1), CutLineList{});
    // 5/10 truncates to a step of 0, so the call must return no lines rather than spin.
    EXPECT_EQ(CutEqualParts(5, 10), CutLineList{}) << "a zero step must not loop forever";
    // CutEvery puts a line at each multiple of the interval up to and including the length, so
    // 10000 gets a line at 10000 itself. An interval of 0 yields nothing.
    EXPECT_EQ(CutEvery(10000, 2500), (CutLineList{2500, 5000, 7500, 10000}));
    EXPECT_EQ(CutEvery(10000, 0), CutLineList{});
    // 1 MB parts of a 4 MiB, 40 s document: every 10 s.
    EXPECT_EQ(CutBySize(40000, 4u << 20, 1), (CutLineList{10000, 20000, 30000}));
    // A size of 0 bytes gives no parts to cut.
    EXPECT_EQ(CutBySize(40000, 0, 1), CutLineList{});
    // 100 MiB in 1 MiB parts makes 100 parts, so there are 99 lines, one every 400.
    EXPECT_EQ(CutBySize(40000, 100u << 20, 1).size(), 99u);
    // A part size of 0 yields no lines rather than dividing by zero.
    EXPECT_EQ(CutBySize(40000, 1u << 30, 0), CutLineList{});
    // Byte size 1 with a part size of INT64_MAX/2 must give no lines even though the part size is
    // huge.
    EXPECT_EQ(CutBySize(40000, 1, INT64_MAX / 2), CutLineList{}) << "huge sizes must not overflow";
    // 1 TiB in 1 MiB parts over 1000 gives an interval of 1000/2^20, which truncates to 0, so
    // there are no lines.
    EXPECT_TRUE(CutBySize(1000, 1ull << 40, 1).empty()) << "an interval of 0 ms must not loop";
}

// RangesFromCutLines sorts the lines and turns them into {start, length} pieces covering the whole
// length. The last piece takes the remainder: 10000 - 6666 = 3334.
TEST(SplitRanges, FromCutLinesAndRegions) {
    EXPECT_EQ(RangesFromCutLines({6666, 3333}, 10000),
              (SplitRangeList{{0, 3333}, {3333, 3333}, {6666, 3334}}));
    // A line at the end (CutEvery) or twice at one place makes no empty part.
    EXPECT_EQ(RangesFromCutLines(CutEvery(10000, 2500), 10000).size(), 4u);
    // A line at 0, a repeated 500 and a line at 20000, past the length of 1000, are all dropped.
    // That leaves only the cut at 500.
    EXPECT_EQ(RangesFromCutLines({0, 500, 500, 20000}, 1000), (SplitRangeList{{0, 500}, {500, 500}}));
    // With no lines, the whole length is one range.
    EXPECT_EQ(RangesFromCutLines({}, 1000), (SplitRangeList{{0, 1000}}));

    // RangesBetweenRegions keeps what lies outside the {start, length} regions. Removing 0..1000
    // and 3000..3500 from 5000 leaves 1000..3000 and 3500..5000.
    EXPECT_EQ(RangesBetweenRegions({{0, 1000}, {3000, 500}}, 5000),
              (SplitRangeList{{1000, 2000}, {3500, 1500}}));
    // A gap before the first region starts at 0, and a region that ends at the end leaves no range
    // after it.
    EXPECT_EQ(RangesBetweenRegions({{1000, 1000}, {4000, 1000}}, 5000),
              (SplitRangeList{{0, 1000}, {2000, 2000}}));
}

// PartName puts a dash and a number of at least two digits before the last extension, and the
// number widens to 100. A name without an extension gets no dash. An empty name stays empty.
TEST(SplitRanges, PartNamesAndPaths) {
    EXPECT_EQ(PartName("song.mp3", 1), "song-01.mp3");
    EXPECT_EQ(PartName("song.mp3", 100), "song-100.mp3");
    EXPECT_EQ(PartName("intro", 2), "intro02");
    EXPECT_EQ(PartName("my.song.wav", 3), "my.song-03.wav");
    EXPECT_EQ(PartName("", 1), "");
    // JoinFolder adds a slash only when the folder does not already end in one, so "/" joins to
    // "/a.mp3".
    EXPECT_EQ(JoinFolder("/out/", "a.mp3"), "/out/a.mp3");
    EXPECT_EQ(JoinFolder("/out", "a.mp3"), "/out/a.mp3");
    EXPECT_EQ(JoinFolder("/", "a.mp3"), "/a.mp3");
}

}  // namespace
