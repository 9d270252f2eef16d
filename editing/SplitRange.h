#pragma once
// The parts a split writes, derived from cut lines or from silence regions, and their file names.
#include "editing/CutLines.h"
#include "editing/Region.h"

#include <cstdint>
#include <string>
#include <vector>

struct SplitRange {
    int64_t start = 0;   // ms
    int64_t length = 0;  // ms

    bool operator==(const SplitRange&) const = default;
};

// Ascending by start; parts of no length are left out.
using SplitRangeList = std::vector<SplitRange>;

// The spans between consecutive cut lines (sorted), from 0 to the duration.
SplitRangeList RangesFromCutLines(CutLineList cutLines, int64_t durationMs);
// The sound between the silence regions (in any order, normalised first); the silences themselves
// are not part of any range.
SplitRangeList RangesBetweenRegions(const RegionList& regions, int64_t durationMs);

// The file name of part k (from 1): "song.mp3" gives "song-01.mp3", "intro" gives "intro01"; a
// document without a name gives an empty name.
std::string PartName(const std::string& documentName, int k);
// folder and name joined by exactly one separator (just the name when there is no folder).
std::string JoinFolder(const std::string& folder, const std::string& name);
