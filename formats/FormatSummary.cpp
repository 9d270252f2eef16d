/*
 * Builds the label and value lines of the file information box from an AudioFileInfo. MP3 uses its
 * frame fields, while WAV derives its bitrate from the byte rate and names its channel count.
 * Durations are split into hours, minutes and seconds, and larger units are shown only when
 * non-zero.
 */
#include "formats/FormatSummary.h"

#include <cstdio>

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[128];
    // Text longer than 127 characters is cut off by snprintf to fit the 128-byte buffer.
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

std::string FormatDurationText(uint32_t durationMs) {
    const unsigned h = durationMs / 3600000;
    // Example: 3,725,000 ms gives h = 1, m = 2 and s = 5, shown as "1h 2m 5s"; 65,000 ms gives "1m
    // 5s".
    const unsigned m = durationMs % 3600000 / 60000;
    const unsigned s = durationMs % 60000 / 1000;
    if (h != 0)
        return Format("%uh %um %us", h, m, s);
    if (m != 0)
        return Format("%um %us", m, s);
    return Format("%us", s);
}

std::vector<std::pair<std::string, std::string>> FormatSummary(const AudioFileInfo& info) {
    const bool mp3 = info.formatKind == FormatKind::Mp3;
    if (!mp3 && info.formatKind != FormatKind::Wav)
        return {};
    // WAV bitrate comes from bytes per second: 176,400 × 8 / 1000 = 1411 kbps. Integer division
    // drops the fraction.
    std::string bitrate = Format("%u kbps", mp3 ? info.bitrate : info.bytesPerSecond * 8 / 1000);
    if (info.vbrHeader)
        bitrate += " (VBR)";
    std::string channels;
    if (mp3)
        channels = info.channelModeText;
    else if (info.channels == 1 || info.channels == 2)
        channels = info.channels == 1 ? "Mono" : "Stereo";
    else
        channels = Format("%d", info.channels);
    return {
        {"Format: ", mp3 ? Format("MPEG %s layer %u", info.versionText.c_str(), info.layer) : "WAVE"},
        {"Size: ", Format("%.1f MB", static_cast<double>(info.size) / 1048576.0)},
        {"Duration: ", FormatDurationText(info.duration)},
        {"Bitrate: ", bitrate},
        {"Sample rate: ", Format("%d Hz", info.sampleRate)},
        {"Channels count: ", channels},
    };
}
