/*
 * Applies a gain ramp to a WAV file through a temporary copy. Process writes that copy at the same
 * offsets as the original. It copies the bytes up to the data unchanged, scales the data chunk in
 * blocks of whole frames, and copies the bytes after the data. Apply then closes both files and
 * puts the copy in place of the original. Any failure removes the temporary file and returns a
 * translated message; success returns empty text.
 */
#include "editing/WAVGain.h"
#include "editing/WavSampleGain.h"
#include "formats/OutputFile.h"
#include "formats/ReadOnlyFile.h"
#include "formats/TempFile.h"
#include "formats/WavParser.h"
#include "formats/MessageCatalogues.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

constexpr int64_t kChunkFrames = 1000;
constexpr const char* kWriteError =
    N_("Error writing data to the file. Perhaps not enough free space or you do not have sufficient permissions.");

// Copies [from, to) of the input unchanged to the same place of the output.
bool CopySpan(const ReadOnlyFile& source, OutputFile& destination, uint64_t from, uint64_t to) {
    // Reads and writes at the same offset, so the output mirrors the input's layout.
    std::vector<uint8_t> block(1 << 20);
    while (from < to) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), to - from));
        if (source.ReadAt(block.data(), n, static_cast<int64_t>(from)) != static_cast<int64_t>(n) ||
            !destination.WriteAt(block.data(), n, from))
            return false;
        from += n;
    }
    return true;
}

// Puts the processed copy in place of the file: a rename when both are on one file system (the
// file is then never seen half-written), else a copy over the file's content.
bool ReplaceWith(const std::string& processed, const std::string& path) {
    // The original's permission bits go onto the copy, so a rename keeps them; if stat fails, the
    // copy keeps its own mode.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        ::chmod(processed.c_str(), st.st_mode & 07777);
    // A failed rename, for example across file systems, falls back to copying the content over the
    // original.
    if (::rename(processed.c_str(), path.c_str()) == 0)
        return true;
    ReadOnlyFile from(processed);
    OutputFile to;
    const int64_t size = from.Size();
    return size >= 0 && to.Create(path) && CopySpan(from, to, 0, static_cast<uint64_t>(size)) && to.Close();
}

}  // namespace

std::optional<int> WAVGain::DetectGainForFile(const std::string& path) {
    WavParser parser;
    if (!parser.Open(path, false, nullptr))
        return std::nullopt;
    const auto [low, high] = parser.LevelRange();
    return GainForMeasuredRange(low, high);
}

std::string WAVGain::Apply(const std::string& path, const GainRamp& ramp, IProgressSink* progress) {
    int fd = -1;
    const std::string temp = CreateTempFile("CZG", &fd);
    if (temp.empty())
        return Tr("Unable to create temp file.");
    OutputFile destination;
    // Without a descriptor the destination stays closed, and the check below reports it.
    if (fd >= 0)
        destination.Adopt(fd, temp);
    ReadOnlyFile source(path);
    std::string text;
    if (!source.IsOpen())
        text = Tr("Unable to open source file.");
    else if (!destination.IsOpen())
        text = Tr("Unable to open destination file.");
    else
        text = Process(path, source, destination, ramp, progress);
    source.Close();
    // Closing can fail while flushing, so it counts as a write error.
    if (text.empty() && !destination.Close())
        text = Tr(kWriteError);
    if (text.empty() && !ReplaceWith(temp, path))
        text = Tr("Unable to replace file.");
    // The destination is closed before removing the temporary file; on these paths the original
    // file has not been renamed over.
    if (!text.empty()) {
        destination.Close();
        std::error_code error;
        std::filesystem::remove(temp, error);
    }
    return text;
}

std::string WAVGain::Process(const std::string& path, const ReadOnlyFile& source,
                             OutputFile& destination, const GainRamp& ramp, IProgressSink* progress) {
    WavParser parser;
    if (!parser.Open(path, false, progress))
        return Tr("Unable to apply gain.");
    const AudioFileInfo& info = parser.GetInfo();
    // Other sample widths are rejected before any byte is written.
    if (info.bitsPerSample < 8 || info.bitsPerSample > 39)
        return Tr("Not supported format.");
    const WavSampleLayout layout{parser.BytesPerSample(), info.channels, parser.IsFloat()};
    const uint64_t frameBytes = static_cast<uint64_t>(layout.FrameBytes());
    // Zero when there are no channels; it would otherwise divide the total below.
    if (frameBytes == 0)
        return Tr("Not supported format.");
    const uint64_t dataStart = info.dataOffset;
    // Only the data chunk holds samples; chunks after it (lists, cues) are copied as they are.
    const uint64_t dataEnd = std::min<uint64_t>(dataStart + info.dataSize, info.size);
    const auto total = static_cast<int64_t>((dataEnd - dataStart) / frameBytes);
    if (!CopySpan(source, destination, 0, dataStart))
        return Tr(kWriteError);
    GainProgress progressSpan(progress);
    // The block is a whole number of frames, so each block after the first starts on a frame
    // boundary and the frame count stays aligned.
    std::vector<uint8_t> chunk(static_cast<size_t>(kChunkFrames * frameBytes));
    int64_t frame = 0;
    for (uint64_t at = dataStart; at < dataEnd;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), dataEnd - at));
        if (source.ReadAt(chunk.data(), n, static_cast<int64_t>(at)) != static_cast<int64_t>(n))
            return Tr("Unable to apply gain.");
        ScaleWavSamples(chunk.data(), n, layout, ramp, frame, total);
        if (!destination.WriteAt(chunk.data(), n, at))
            return Tr(kWriteError);
        frame += static_cast<int64_t>(n / frameBytes);
        at += n;
        // Reports on every 100th block, when the count reaches a multiple of 100,000 frames.
        if (frame % (100 * kChunkFrames) == 0)
            progressSpan.Update(frame, total);
    }
    // Nothing is copied when the data chunk runs to the end of the file.
    if (!CopySpan(source, destination, dataEnd, info.size))
        return Tr(kWriteError);
    progressSpan.Finish();
    return {};
}
