#pragma once
// The audio frames of an MP3 file as the program's scanner finds them, for comparing outputs with
// their sources regardless of tags and header frames.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The bytes of every audio frame of an MP3 file, without tags or a Xing frame.
std::vector<uint8_t> AudioFrames(const std::string& path);

}  // namespace testsupport
