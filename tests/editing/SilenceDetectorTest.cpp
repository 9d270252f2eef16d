// Silence detection over overview peak tables.
#include "editing/SilenceDetector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A table of 10 ms entries: 'S' loud sound, '.' digital silence, 'q' quiet noise just inside the
// -40 dB bounds.
PeakTable Table(const std::string& pattern, int repeat = 1) {
    PeakTable table;
    for (char c : pattern)
        for (int i = 0; i < repeat; ++i)
            table.push_back(c == 'S' ? PeakEntry{40, 220} : c == 'q' ? PeakEntry{126, 128} : PeakEntry{});
    return table;
}

TEST(SilenceDetector, LevelBoundsOfTheThreshold) {
    SilenceDetector detector({-40.0, 500, 150});
    EXPECT_EQ(detector.LowLevel(), 126);
    EXPECT_EQ(detector.HighLevel(), 128);
    // (126, 128) is silence; (125, 128) and (126, 129) are sound.
    for (PeakEntry sound : {PeakEntry{125, 128}, PeakEntry{126, 129}}) {
        PeakTable table(100, PeakEntry{126, 128});
        table.insert(table.begin() + 50, 30, sound);
        SilenceDetector d({-40.0, 150, 150});
        d.ScanFragment(table, 10, 0, 1000);
        EXPECT_EQ(d.Finish(), (RegionList{{0, 500}, {800, 200}}));
    }
}

TEST(SilenceDetector, MinimumDurations) {
    const SilenceParams params{-40.0, 500, 150};
    struct Case { const char* name; std::string pattern; RegionList expected; } cases[] = {
        // Sound 1 s, silence 1 s, sound 1 s (entries of 100 ms below: each char repeated 10 x).
        {"middle silence", "SSSSSSSSSS..........SSSSSSSSSS", {{1000, 1000}}},
        {"quiet noise counts as silence", "SSSSSSSSSSqqqqqqqqqqSSSSSSSSSS", {{1000, 1000}}},
        {"too short a silence", "SSSSSSSSSS....SSSSSSSSSS", {}},
        {"short burst inside a silence", "SSSSSSSSSS......S.......SSSSSSSSSS", {{1000, 1400}}},
        {"leading and trailing silence", "........SSSSSSSSSS.......", {{0, 800}, {1800, 700}}},
    };
    for (const auto& c : cases) {
        SilenceDetector detector(params);
        const PeakTable table = Table(c.pattern, 10);
        detector.ScanFragment(table, 10, 0, static_cast<int64_t>(table.size()) * 10);
        EXPECT_EQ(detector.Finish(), c.expected) << c.name;
    }
}

TEST(SilenceDetector, SilenceSpanningFragmentsAndMissingEntries) {
    const PeakTable table = Table("SSSSSSSSSS..........SSSSSSSSSS", 10);
    SilenceDetector detector({-40.0, 500, 150});
    // The same source cut in the middle of its silence, in two fragments.
    detector.ScanFragment(table, 10, 0, 1500);
    detector.ScanFragment(table, 10, 1500, 1500);
    EXPECT_EQ(detector.Finish(), (RegionList{{1000, 1000}}));

    // A fragment reaching beyond the table (a source still growing): the rest counts as silence.
    const PeakTable growing = Table("SSSSSSSSSS..........", 10);
    detector.ScanFragment(growing, 10, 0, 3000);
    EXPECT_EQ(detector.Finish(), (RegionList{{1000, 2000}}));
}

}  // namespace
