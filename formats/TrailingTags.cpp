#include "formats/TrailingTags.h"

#include "formats/ReadOnlyFile.h"

#include <cstring>

namespace {

constexpr int64_t kId3v1Size = 128;
constexpr int64_t kApeFooterSize = 32;
constexpr uint32_t kApeHasHeader = 0x80000000u;

uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

// The start of an ID3v1 tag that ends at end, or -1.
int64_t Id3v1Before(const ReadOnlyFile& file, int64_t end) {
    uint8_t bytes[3];
    const int64_t start = end - kId3v1Size;
    if (start < 0 || file.ReadAt(bytes, sizeof bytes, start) != sizeof bytes || std::memcmp(bytes, "TAG", 3) != 0)
        return -1;
    return start;
}

// The start of an APEv2 tag whose footer ends at end (its header included), or -1.
int64_t ApeTagBefore(const ReadOnlyFile& file, int64_t end) {
    uint8_t footer[kApeFooterSize];
    const int64_t at = end - kApeFooterSize;
    if (at < 0 || file.ReadAt(footer, sizeof footer, at) != kApeFooterSize || std::memcmp(footer, "APETAGEX", 8) != 0)
        return -1;
    // The size counts the items and the footer; a header, when the flags say there is one, lies
    // in front of them.
    const int64_t size = LittleEndian32(footer + 12);
    const int64_t start = end - size - ((LittleEndian32(footer + 20) & kApeHasHeader) ? kApeFooterSize : 0);
    return size >= kApeFooterSize && start >= 0 ? start : -1;
}

}  // namespace

int64_t TrailingTagsStart(const ReadOnlyFile& file, int64_t fileSize) {
    int64_t end = fileSize;
    // At most one of each, in either order.
    bool id3v1 = false, ape = false;
    for (;;) {
        int64_t start = -1;
        if (!id3v1 && (start = Id3v1Before(file, end)) >= 0)
            id3v1 = true;
        else if (!ape && (start = ApeTagBefore(file, end)) >= 0)
            ape = true;
        else
            return end;
        end = start;
    }
}
