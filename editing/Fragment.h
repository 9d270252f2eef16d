#pragma once
// One piece of a document's edit list: a time span inside a source, in milliseconds.
#include <cstdint>

class IFormatController;

struct Fragment {
    IFormatController* source = nullptr;  // owned by the SourceRegistry
    uint32_t reserved = 0;
    int64_t start = 0;   // ms inside the source
    int64_t length = 0;  // ms; a fragment of length 0 is removed from the list

    bool operator==(const Fragment&) const = default;
};
