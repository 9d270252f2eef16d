#include "editing/MP3Gain.h"
#include "editing/Mp3FrameGain.h"
#include "formats/CMP3Info.h"
#include "formats/Mp3Controller.h"
#include "formats/MpegTables.h"
#include "formats/OutputFile.h"
#include "formats/ReadOnlyFile.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kBlockBytes = 256 << 10;
constexpr const char* kWriteError =
    N_("Error writing data to the file. Perhaps not enough free space or you do not have sufficient permissions.");

}  // namespace

std::optional<int> MP3Gain::DetectGainForFile(const std::string& path) {
    Mp3Controller controller(m_prompt);
    if (!controller.Open(path, true, nullptr))
        return std::nullopt;
    PreDecoderMP3& peaks = controller.PreDecoder();
    const auto [low, high] = peaks.GetMinMax(0, peaks.GetEntryCount());
    return GainForMeasuredRange(low, high);
}

// The file is read block by block and written back where it was with the side information of
// every frame patched; a block ends before a frame whose side information it would cut, so each
// frame is patched whole.
std::string MP3Gain::Apply(const std::string& path, const GainRamp& ramp, IProgressSink* progress) {
    ReadOnlyFile source(path);
    if (!source.IsOpen())
        return Tr("Unable to open source file.");
    OutputFile destination;
    if (!destination.OpenExisting(path))
        return Tr("Unable to open destination file.");
    // Only the frame table is needed: the scanner alone, without the decoder and tag reading a
    // whole controller sets up, reading through a buffer the size of one block.
    CMP3Info scanner(kBlockBytes);
    if (!scanner.Probe(path) || scanner.Version() == mpeg::kVersionReserved ||
        !scanner.Scan(path, 0, true, progress) || scanner.FrameTableSize() == 0)
        return Tr("Unable to apply gain.");
    if (source.Size() < 0)
        return Tr("Unable to apply gain.");
    const auto fileSize = static_cast<uint64_t>(source.Size());
    const int64_t lastFrameEnd = scanner.LastFrameEnd();
    const FrameTable table = scanner.TakeFrames();
    const auto frames = static_cast<int64_t>(table.size());
    // Every frame is changed, the last one too: its end comes from its own header, so a fade out
    // really ends quiet and a trailing tag is never taken for audio.
    auto frameEnd = [&](int64_t f) -> uint64_t {
        const int64_t end = f + 1 < frames ? table[static_cast<size_t>(f + 1)] : lastFrameEnd;
        return std::min<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(end, 0)), fileSize);
    };
    auto frameStart = [&](int64_t f) { return static_cast<uint64_t>(table[static_cast<size_t>(f)]); };
    // A constant gain has one step count for every frame; a fade's changes only now and then.
    double lastFactor = 1.0;
    int steps = 0;
    GainProgress progressSpan(progress);
    std::vector<uint8_t> block(kBlockBytes);
    uint64_t at = 0;
    int64_t f = 0;
    while (at < fileSize) {
        uint64_t end = std::min<uint64_t>(at + kBlockBytes, fileSize);
        // Frames whose side information starts in this block; stop before one that straddles its end.
        int64_t last = f;
        while (last < frames) {
            const uint64_t offset = frameStart(last);
            if (offset >= end)
                break;
            const uint64_t sideEnd = std::min<uint64_t>(offset + 38, frameEnd(last));
            if (sideEnd > end && offset > at) {
                end = offset;
                break;
            }
            ++last;
        }
        const size_t n = static_cast<size_t>(end - at);
        if (source.ReadAt(block.data(), n, static_cast<int64_t>(at)) != static_cast<int64_t>(n))
            return Tr("Unable to apply gain.");
        for (; f < last; ++f) {
            const uint64_t offset = frameStart(f);
            const uint64_t stop = std::min(frameEnd(f), end);
            if (offset < at || stop <= offset)
                continue;
            const double factor = ramp.Factor(f, frames);
            if (factor != lastFactor) {
                lastFactor = factor;
                steps = GainStepsForFactor(factor);
            }
            if (ChangeFrameGain(block.data() + (offset - at), static_cast<size_t>(stop - offset), steps) ==
                FrameGainResult::FreeFormat)
                return Tr("File has free format (not currently supported).");
            if (f % 1000 == 0)
                progressSpan.Update(f, frames);
        }
        if (!destination.WriteAt(block.data(), n, at))
            return Tr(kWriteError);
        at = end;
    }
    if (!destination.Close())
        return Tr(kWriteError);
    progressSpan.Finish();
    return {};
}
