/*
 * Builds raw MPEG frames and tag byte sequences for tests. Each builder returns a new vector, and
 * Append joins them, so a test can lay out tags, frames and junk in any order. The ID3v2 tag is a
 * ten-byte header with a syncsafe size followed by zero padding. The ID3v1 tag is a fixed 128
 * bytes. The APE tag is one item followed by its 32-byte footer.
 */
#include "support/Mp3Bytes.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace testsupport {

std::vector<uint8_t> MakeFrame(const uint8_t header[4], int length, uint8_t fill) {
    std::vector<uint8_t> frame(static_cast<size_t>(length), fill);
    // The header overwrites the first four fill bytes, so the frame is still exactly length bytes
    // long.
    std::copy(header, header + 4, frame.begin());
    return frame;
}

std::vector<uint8_t> MakeFrames(int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        Append(bytes, MakeFrame(kMpeg1Header128, kMpeg1Frame128Length, static_cast<uint8_t>(i)));
    return bytes;
}

std::vector<uint8_t> MakeId3v2(uint32_t bodySize) {
    // The size is split into four 7-bit groups with the top bit clear: bodySize 1000 becomes 0, 0,
    // 7, 0x68, because 7 * 128 + 104 = 1000; any bits above 28 are lost.
    std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0,
                                static_cast<uint8_t>((bodySize >> 21) & 0x7F),
                                static_cast<uint8_t>((bodySize >> 14) & 0x7F),
                                static_cast<uint8_t>((bodySize >> 7) & 0x7F),
                                static_cast<uint8_t>(bodySize & 0x7F)};
    tag.resize(tag.size() + bodySize, 0);
    return tag;
}

std::vector<uint8_t> MakeId3v1(const std::string& title) {
    std::vector<uint8_t> tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    // Titles longer than 30 bytes are cut off, and shorter ones stay zero-padded.
    std::memcpy(tag.data() + 3, title.data(), std::min<size_t>(title.size(), 30));
    // The last byte, the genre, is set to 255.
    tag[127] = 255;
    return tag;
}

std::vector<uint8_t> MakeApeTag(const std::string& key, const std::vector<uint8_t>& value, bool binary) {
    std::vector<uint8_t> tag;
    // The item starts with the value length, then the flags, each as 4 little-endian bytes; flag
    // value 2 marks the value as binary.
    for (uint32_t v : {static_cast<uint32_t>(value.size()), binary ? 2u : 0u})
        for (int i = 0; i < 4; ++i)
            tag.push_back(static_cast<uint8_t>(v >> (8 * i)));
    tag.insert(tag.end(), key.begin(), key.end());
    tag.push_back(0);
    tag.insert(tag.end(), value.begin(), value.end());
    // The size counts the item plus the 32-byte footer: the defaults give 8 + 5 + 1 + 5 = 19 item
    // bytes, so size is 51.
    const uint32_t size = static_cast<uint32_t>(tag.size() + 32);
    const char* preamble = "APETAGEX";
    tag.insert(tag.end(), preamble, preamble + 8);
    // These are version 2000, the size, an item count of 1 and flags 0; with the 8-byte preamble
    // and 8 zero bytes this makes the 32-byte footer.
    for (uint32_t v : {2000u, size, 1u, 0u})
        for (int i = 0; i < 4; ++i)
            tag.push_back(static_cast<uint8_t>(v >> (8 * i)));
    tag.resize(tag.size() + 8, 0);
    return tag;
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(generator());
    return bytes;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace testsupport
