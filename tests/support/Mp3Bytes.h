#pragma once
// Hand-made MPEG byte sequences for what an encoder never writes: damaged streams, free-format
// and Layer II frames, oversized tags, junk between frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// FF FB 90 64: MPEG-1 Layer III, no CRC, 128 kbps, 44100 Hz, no padding, joint stereo.
constexpr uint8_t kMpeg1Header128[4] = {0xFF, 0xFB, 0x90, 0x64};
constexpr int kMpeg1Frame128Length = 417;

// One frame: the four header bytes, then length - 4 payload bytes of fill.
std::vector<uint8_t> MakeFrame(const uint8_t header[4], int length, uint8_t fill = 0x55);
// count MPEG-1 Layer III 128 kbps frames, each 417 bytes.
std::vector<uint8_t> MakeFrames(int count);
// An ID3v2.3 tag whose body is bodySize bytes of padding (size written syncsafe).
std::vector<uint8_t> MakeId3v2(uint32_t bodySize);
// A 128-byte ID3v1 tag with the title.
std::vector<uint8_t> MakeId3v1(const std::string& title);
// An APEv2 tag with footer (32-byte footer preceded by one item, text or binary such as a cover
// picture).
std::vector<uint8_t> MakeApeTag(const std::string& key = "Title",
                                const std::vector<uint8_t>& value = {'h', 'e', 'l', 'l', 'o'}, bool binary = false);
// count bytes of a fixed pseudo-random sequence.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed = 1);

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes);

}  // namespace testsupport
