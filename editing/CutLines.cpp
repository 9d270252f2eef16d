#include "editing/CutLines.h"

namespace {

// Lines at step, 2 x step, ... while the position stays within limit (inclusive) or below it.
CutLineList Multiples(int64_t step, int64_t limit, bool inclusive) {
    CutLineList lines;
    if (step <= 0)
        return lines;  // a zero step would never reach the limit
    for (int64_t at = step; inclusive ? at <= limit : at < limit; at += step)
        lines.push_back(at);
    return lines;
}

}  // namespace

CutLineList CutEqualParts(int64_t durationMs, int64_t parts) {
    if (parts < 2 || durationMs <= 0)
        return {};
    const int64_t step = durationMs / parts;
    return Multiples(step, durationMs - step, true);
}

CutLineList CutEvery(int64_t durationMs, int64_t stepMs) {
    return Multiples(stepMs, durationMs, true);
}

CutLineList CutBySize(int64_t durationMs, uint64_t documentBytes, int64_t megabytes) {
    if (documentBytes == 0 || megabytes <= 0 || durationMs <= 0)
        return {};
    const auto interval = static_cast<__int128>(durationMs) * megabytes * 1024 * 1024 / documentBytes;
    if (interval >= durationMs)
        return {};
    return Multiples(static_cast<int64_t>(interval), durationMs, false);
}
