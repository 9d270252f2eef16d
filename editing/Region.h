#pragma once
// A detected or hand-made silence on a document's timeline, in milliseconds, and the step that
// makes a list of them fit for splitting and removing.
#include <cstdint>
#include <vector>

struct Region {
    int32_t start = 0;
    int32_t length = 0;

    bool operator==(const Region&) const = default;
};

using RegionList = std::vector<Region>;

// The regions sorted by start, overlapping or touching ones merged, each clamped to [0, duration)
// and empty ones dropped. A negative length (an end dragged past its start) counts backwards from
// the start.
RegionList NormalizeRegions(RegionList regions, int64_t durationMs);
