#include "formats/Mp3Peaks.h"

#include "formats/CMP3Info.h"
#include "formats/ReadOnlyFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Earlier frames decoded first so the bit reservoir and the synthesis state are filled.
constexpr int64_t kPrimingFrames = 10;
// Frames decoded at once for a long request: about 10 MB of levels.
constexpr double kFramesPerBatch = 2048;

// Where frame index ends: the next frame's start, or for the last indexed frame the length its
// own header gives (a clamped table offset would make the last frame empty and never decoded).
int64_t FrameEnd(const CMP3Info& info, int64_t index) {
    const auto count = static_cast<int64_t>(info.FrameTableSize());
    return index + 1 < count ? info.FrameOffset(index + 1) : info.LastFrameEnd();
}

}  // namespace

size_t DecodeFrames(uint8_t* out, size_t capacity, const std::vector<int64_t>& frames,
                    const CMP3Info& info, const ReadOnlyFile& source,
                    Mpg123Instance::Session& decoder) {
    const auto count = static_cast<int64_t>(info.FrameTableSize());
    int64_t first = -1;
    int64_t last = -1;
    for (int64_t index : frames) {
        if (index < 0 || index >= count)
            continue;
        if (first < 0)
            first = index;
        last = index;
    }
    if (first < 0)
        return 0;
    const int64_t from = info.FrameOffset(first);
    const int64_t to = FrameEnd(info, last);
    if (from < 0 || to <= from)
        return 0;
    std::vector<uint8_t> block(static_cast<size_t>(to - from));
    const int64_t read = source.ReadAt(block.data(), block.size(), from);
    if (read <= 0)
        return 0;
    // Frame by frame, so that a damaged frame that stops the decoder costs only itself: the
    // decoder starts afresh at the next one.
    size_t written = 0;
    for (int64_t index = first; index <= last && written < capacity; ++index) {
        const int64_t begin = info.FrameOffset(index) - from;
        const int64_t end = std::min(FrameEnd(info, index) - from, read);
        if (begin < 0 || begin >= end)
            continue;
        written += decoder.Feed(block.data() + begin, static_cast<size_t>(end - begin), out + written,
                                capacity - written);
    }
    return written;
}

void AppendSpanPeaks(const uint8_t* levels, size_t count, int64_t spans, std::vector<PeakEntry>& out) {
    if (count == 0 || spans <= 0)
        return;
    const double perSpan = static_cast<double>(count) / static_cast<double>(spans);
    int64_t emitted = 0;
    int64_t boundary = 1;
    PeakEntry entry{levels[0], levels[0]};
    for (size_t i = 0; i < count; ++i) {
        if (static_cast<double>(i) >= static_cast<double>(boundary) * perSpan) {
            out.push_back(entry);
            ++emitted;
            ++boundary;
            entry = PeakEntry{levels[i], levels[i]};
        }
        entry.low = std::min(entry.low, levels[i]);
        entry.high = std::max(entry.high, levels[i]);
    }
    if (emitted < spans)
        out.push_back(entry);
}

namespace {

// Columns [s, s + w) in frames, decoded in one go.
bool DecodeColumns(double s, double w, int64_t pointCount, double msPerFrame, const CMP3Info& info,
                   const ReadOnlyFile& source, Mpg123Instance& decoder, std::vector<PeakEntry>& out) {
    const auto n = static_cast<int64_t>(std::ceil(s + w) - std::floor(s));

    // Up to ten earlier frames refill the bit reservoir (a fresh feed decodes its first frames as
    // silence); near the start, where there are fewer, ten extra frames at the end keep a short
    // request from being mostly decoder start-up.
    const auto whole = static_cast<int64_t>(s);
    const int64_t priming = std::min(whole, kPrimingFrames);
    const bool tailExtension = s < kPrimingFrames && w < kPrimingFrames;
    const int64_t first = whole - priming;
    const int64_t count = n + priming + (tailExtension ? kPrimingFrames : 0);
    if (count <= 0)
        return false;
    const bool quarterRate = static_cast<double>(count) * msPerFrame / pointCount > 15.0;

    std::vector<int64_t> frames(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        frames[static_cast<size_t>(i)] = first + i;
    std::vector<uint8_t> levels(static_cast<size_t>(count) * kDecodedBytesPerFrame);
    size_t decoded = 0;
    {
        auto session = decoder.Begin(info.SampleRate(), quarterRate);
        decoded = DecodeFrames(levels.data(), levels.size(), frames, info, source, session);
    }
    if (decoded == 0)
        return false;

    // Trim to the requested span; a step that would leave nothing is skipped.
    const double perFrame = static_cast<double>(decoded) / static_cast<double>(count);
    size_t begin = 0;
    size_t end = decoded;
    auto dropFront = [&](double frameShare) {
        const auto bytes = static_cast<size_t>(std::floor(frameShare * perFrame + 0.5));
        if (bytes < end - begin)
            begin += bytes;
    };
    auto dropBack = [&](double frameShare) {
        const auto bytes = static_cast<size_t>(std::floor(frameShare * perFrame + 0.5));
        if (bytes < end - begin)
            end -= bytes;
    };
    if (priming > 0)
        dropFront(static_cast<double>(priming));
    if (tailExtension)
        dropBack(kPrimingFrames);
    const double startFraction = s - std::floor(s);
    if (startFraction > 0)
        dropFront(startFraction);
    const double endFraction = std::ceil(s + w) - w - s;
    if (endFraction > 0)
        dropBack(endFraction);

    AppendSpanPeaks(levels.data() + begin, end - begin, pointCount, out);
    return true;
}

}  // namespace

bool DecodedPeaks(int64_t startMs, int64_t pointCount, double msPerPoint, double msPerFrame,
                  const CMP3Info& info, const ReadOnlyFile& source, Mpg123Instance& decoder,
                  std::vector<PeakEntry>& out) {
    if (pointCount <= 0 || msPerFrame <= 0 || msPerPoint <= 0)
        return pointCount == 0;
    // A long request is decoded a batch of columns at a time, so the decoded levels held at once
    // stay bounded however many columns are asked for.
    const double framesPerColumn = msPerPoint / msPerFrame;
    const auto perBatch = std::max<int64_t>(1, static_cast<int64_t>(kFramesPerBatch / framesPerColumn));
    const double s = static_cast<double>(startMs) / msPerFrame;
    for (int64_t done = 0; done < pointCount; done += perBatch) {
        const int64_t columns = std::min(perBatch, pointCount - done);
        if (!DecodeColumns(s + static_cast<double>(done) * framesPerColumn,
                           static_cast<double>(columns) * framesPerColumn, columns, msPerFrame, info, source,
                           decoder, out))
            return false;
    }
    return true;
}
