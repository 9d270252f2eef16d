/*
 * Turns sorted cut lines or silence regions into the millisecond spans that a split writes, and
 * builds each part's file name and path. Both range builders walk left to right from 0 with a
 * running start. Each one hands spans to AddRange, which keeps only spans of positive length, so
 * the lists come out ascending with no empty parts.
 */
#include "editing/SplitRange.h"

#include <algorithm>
#include <cstdio>

namespace {

void AddRange(SplitRangeList& ranges, int64_t from, int64_t to) {
    if (to > from)
        ranges.push_back({from, to - from});
}

}  // namespace

// Duplicate or out-of-range lines cost nothing. For duration 5000 and lines {3000, 1000, 1000,
// 7000}, the sort gives 1000, 1000, 3000, 7000. That yields [0,1000), an empty span (dropped),
// [1000,3000) and [3000,5000), while 7000 clamps to 5000 and adds nothing.
SplitRangeList RangesFromCutLines(CutLineList cutLines, int64_t durationMs) {
    std::sort(cutLines.begin(), cutLines.end());
    SplitRangeList ranges;
    int64_t from = 0;
    for (int64_t line : cutLines) {
        // A line outside the document cannot split it; clamping keeps the parts inside it.
        const int64_t at = std::clamp<int64_t>(line, 0, std::max<int64_t>(durationMs, 0));
        AddRange(ranges, from, at);
        from = at;
    }
    AddRange(ranges, from, durationMs);
    return ranges;
}

SplitRangeList RangesBetweenRegions(const RegionList& regions, int64_t durationMs) {
    SplitRangeList ranges;
    int64_t from = 0;
    for (const Region& region : NormalizeRegions(regions, durationMs)) {
        AddRange(ranges, from, region.start);
        // The cast makes the sum 64-bit before the length is added.
        from = static_cast<int64_t>(region.start) + region.length;
    }
    AddRange(ranges, from, durationMs);
    return ranges;
}

std::string PartName(const std::string& documentName, int k) {
    if (documentName.empty())
        return {};
    char number[16];
    const auto dot = documentName.rfind('.');
    if (dot == std::string::npos) {
        std::snprintf(number, sizeof number, "%02d", k);
        return documentName + number;
    }
    std::snprintf(number, sizeof number, "-%02d", k);
    return documentName.substr(0, dot) + number + documentName.substr(dot);
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    std::string path = folder;
    // A lone "/" is kept, so the root folder joins as "/name".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.back() != '/')
        path += '/';
    return path + name;
}
