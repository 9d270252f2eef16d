#pragma once
// The six lines of the file information box (format, size, duration, bitrate, sample rate,
// channels) as label and value texts, shared by the window and the batch tool.
#include "formats/AudioFileInfo.h"

#include <string>
#include <utility>
#include <vector>

// Empty for a record of no known format.
std::vector<std::pair<std::string, std::string>> FormatSummary(const AudioFileInfo& info);

// "%dh %dm %ds", "%dm %ds" or "%ds" of a duration in milliseconds.
std::string FormatDurationText(uint32_t durationMs);
