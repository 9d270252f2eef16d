/*
 * Opens the file with the program's own Mp3Controller and returns the bytes from the first audio
 * frame's offset up to the scanner's last frame end. A failed open is reported through
 * EXPECT_TRUE, but the slicing still runs.
 */
#include "support/Mp3Frames.h"

#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

std::vector<uint8_t> AudioFrames(const std::string& path) {
    ConsolePromptSink prompt(nullptr);
    Mp3Controller mp3(prompt);
    EXPECT_TRUE(mp3.Open(path, false, nullptr)) << path;
    const auto bytes = ReadAll(path);
    const auto first = static_cast<size_t>(mp3.FrameOffset(0));
    // The end is clamped to the file size, so a last frame claiming to run past the end of the
    // file cannot overrun the read bytes.
    const auto end = std::min<size_t>(static_cast<size_t>(mp3.Scanner().LastFrameEnd()), bytes.size());
    return {bytes.begin() + static_cast<long>(first), bytes.begin() + static_cast<long>(end)};
}

}  // namespace testsupport
