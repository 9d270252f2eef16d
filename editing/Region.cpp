/*
 * Builds the half-open spans, clamps and sorts them, then merges neighbours in one pass.
 */
#include "editing/Region.h"

#include <algorithm>
#include <limits>

RegionList NormalizeRegions(RegionList regions, int64_t durationMs) {
    // Capping the duration at the int32 maximum keeps every clamped bound castable back into
    // Region's int32 fields.
    const int64_t end = std::clamp<int64_t>(durationMs, 0, std::numeric_limits<int32_t>::max());
    struct Span {
        int64_t from, to;
    };
    std::vector<Span> spans;
    for (const Region& r : regions) {
        // The end is summed in 64 bits so that start plus length cannot overflow int32. For
        // example, {300, -100} becomes the span 200 to 300.
        int64_t from = r.start, to = int64_t{r.start} + r.length;
        if (to < from)
            std::swap(from, to);
        from = std::clamp<int64_t>(from, 0, end);
        to = std::clamp<int64_t>(to, 0, end);
        if (to > from)
            spans.push_back({from, to});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    RegionList merged;
    int64_t mergedEnd = 0;
    for (const Span& s : spans) {
        // Merging uses <=, so touching spans merge too: {100, 50} and {150, 20} become {100, 70}.
        if (!merged.empty() && s.from <= mergedEnd) {
            mergedEnd = std::max(mergedEnd, s.to);
            merged.back().length = static_cast<int32_t>(mergedEnd - merged.back().start);
        } else {
            merged.push_back({static_cast<int32_t>(s.from), static_cast<int32_t>(s.to - s.from)});
            mergedEnd = s.to;
        }
    }
    return merged;
}
