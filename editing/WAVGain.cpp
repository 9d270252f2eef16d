#include "editing/WAVGain.h"
#include "editing/WavSampleGain.h"
#include "formats/OutputFile.h"
#include "formats/ReadOnlyFile.h"
#include "formats/WavParser.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kChunkFrames = 1000;

}  // namespace

std::optional<int> WAVGain::DetectGainForFile(const std::string& path) {
    WavParser parser;
    if (!parser.Open(path, false, nullptr))
        return std::nullopt;
    const auto [low, high] = parser.LevelRange();
    return GainForMeasuredRange(low, high);
}

std::string WAVGain::Process(const std::string& path, const ReadOnlyFile& source,
                             OutputFile& destination, const GainRamp& ramp, IProgressSink* progress) {
    WavParser parser;
    if (!parser.Open(path, false, progress))
        return "Unable to apply gain.";
    const AudioFileInfo& info = parser.GetInfo();
    if (info.bitsPerSample < 8 || info.bitsPerSample > 39)
        return "Not supported format.";
    const WavSampleLayout layout{parser.BytesPerSample(), info.channels, parser.IsFloat()};
    const uint64_t frameBytes = static_cast<uint64_t>(layout.FrameBytes());
    if (frameBytes == 0)
        return "Not supported format.";
    const uint64_t dataStart = info.dataOffset;
    // Only the data chunk holds samples; chunks after it (lists, cues) are copied as they are.
    const uint64_t dataEnd = std::min<uint64_t>(dataStart + info.dataSize, info.size);
    const auto total = static_cast<int64_t>((dataEnd - dataStart) / frameBytes);
    const char* writeError =
        "Error writing data to the file. Perhaps not enough free space or you do not have sufficient permissions.";
    if (!CopySpan(source, destination, 0, dataStart))
        return writeError;
    GainProgress progressSpan(progress);
    std::vector<uint8_t> chunk(static_cast<size_t>(kChunkFrames * frameBytes));
    int64_t frame = 0;
    for (uint64_t at = dataStart; at < dataEnd;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), dataEnd - at));
        if (source.ReadAt(chunk.data(), n, static_cast<int64_t>(at)) != static_cast<int64_t>(n))
            return "Unable to apply gain.";
        ScaleWavSamples(chunk.data(), n, layout, ramp, frame, total);
        if (!destination.WriteAt(chunk.data(), n, at))
            return writeError;
        frame += static_cast<int64_t>(n / frameBytes);
        at += n;
        if (frame % (100 * kChunkFrames) == 0)
            progressSpan.Update(frame, total);
    }
    if (!CopySpan(source, destination, dataEnd, info.size))
        return writeError;
    progressSpan.Finish();
    return {};
}
