#pragma once
// A detected silence on a document's timeline, in milliseconds; held in ascending start order.
#include <cstdint>
#include <vector>

struct Region {
    int32_t start = 0;
    int32_t length = 0;

    bool operator==(const Region&) const = default;
};

using RegionList = std::vector<Region>;
