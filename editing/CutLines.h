#pragma once
// Placing cut lines on a document's timeline for the split methods. Each call gives the complete
// new list of positions (ms), replacing whatever lines the document had.
#include <cstdint>
#include <vector>

using CutLineList = std::vector<int64_t>;

// n parts of equal length, the last one taking the remainder; fewer than 2 parts gives no lines.
CutLineList CutEqualParts(int64_t durationMs, int64_t parts);
// A line every stepMs up to the end; a line exactly at the end makes an empty part, which the
// split drops.
CutLineList CutEvery(int64_t durationMs, int64_t stepMs);
// Parts of about the given size, estimated from the document's average bytes per millisecond.
CutLineList CutBySize(int64_t durationMs, uint64_t documentBytes, int64_t megabytes);
