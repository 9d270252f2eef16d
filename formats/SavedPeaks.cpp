#include "formats/SavedPeaks.h"

#include "formats/Mp3Controller.h"
#include "formats/Mp3Peaks.h"
#include "formats/ReadOnlyFile.h"
#include "playback/Mpg123Instance.h"

#include <algorithm>
#include <map>

namespace {

// Frames behind a join decoded afresh: the pre-decoder brings a decoder into step with as many
// frames of priming, so as many frames after a join are enough for the written file's own decoding
// to be back in step with its source's; as many frames in front prime the decoder.
constexpr int64_t kStepFrames = 10;

constexpr PeakEntry kSilentEntry{128, 128};

// Decodes frames [first, end) of the saved file into table, primed from frames before them.
void DecodeWindow(int64_t first, int64_t end, const CMP3Info& frames, const ReadOnlyFile& file,
                  Mpg123Instance& decoder, PeakTable& table) {
    auto session = decoder.Begin(frames.SampleRate(), true);
    std::vector<int64_t> batch;
    std::vector<uint8_t> levels;
    for (int64_t frame = std::max<int64_t>(0, first - kStepFrames); frame < first; ++frame)
        batch.push_back(frame);
    if (!batch.empty()) {
        levels.resize(batch.size() * kDecodedBytesPerFrame);
        DecodeFrames(levels.data(), levels.size(), batch, frames, file, session);
    }
    batch.clear();
    for (int64_t frame = first; frame < end; ++frame)
        batch.push_back(frame);
    levels.resize(batch.size() * kDecodedBytesPerFrame);
    const size_t decoded = DecodeFrames(levels.data(), levels.size(), batch, frames, file, session);
    std::vector<PeakEntry> entries;
    AppendSpanPeaks(levels.data(), decoded, end - first, entries);
    entries.resize(static_cast<size_t>(end - first), kSilentEntry);
    std::copy(entries.begin(), entries.end(), table.begin() + first);
}

}  // namespace

std::optional<PeakTable> CarryPeaks(const WrittenFrameList& written, Mp3Controller& saved) {
    PeakTable table;
    std::vector<int64_t> joins;  // written frames whose predecessor is not their source's
    std::map<Mp3Controller*, PeakTable> sourceTables;
    const Mp3Controller* previous = nullptr;
    int64_t previousEnd = 0;
    for (const WrittenFrames& run : written) {
        if (run.end <= run.first)
            continue;
        const auto at = static_cast<int64_t>(table.size());
        if (!run.source || run.source != previous || run.first != previousEnd)
            joins.push_back(at);
        previous = run.source;
        previousEnd = run.end;
        if (!run.source) {
            table.resize(static_cast<size_t>(at + run.end - run.first), kSilentEntry);
            continue;
        }
        auto [entry, added] = sourceTables.try_emplace(run.source);
        if (added)
            entry->second = run.source->PreDecoder().Entries();
        const PeakTable& own = entry->second;
        if (run.source->PreDecoder().GetFramesPerEntry() != 1 || own.size() != run.source->FrameCount() ||
            run.first < 0 || run.end > static_cast<int64_t>(own.size()))
            return std::nullopt;
        table.insert(table.end(), own.begin() + run.first, own.begin() + run.end);
    }
    if (table.size() != saved.FrameCount())
        return std::nullopt;

    const auto decoder = Mpg123Instance::Shared();
    ReadOnlyFile file(saved.GetInfo().path);
    if (!decoder || !file.IsOpen())
        return std::nullopt;
    const auto count = static_cast<int64_t>(table.size());
    for (size_t i = 0; i < joins.size();) {
        // Joins closer together than a window share one.
        const int64_t first = joins[i];
        int64_t end = std::min(count, first + kStepFrames);
        for (++i; i < joins.size() && joins[i] <= end; ++i)
            end = std::min(count, joins[i] + kStepFrames);
        DecodeWindow(first, end, saved.Scanner(), file, *decoder, table);
    }
    return table;
}
