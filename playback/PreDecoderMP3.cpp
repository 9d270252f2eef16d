/*
 * Builds a peak table for a frame range of an MP3 file on a worker thread. The setters fix the
 * range, frames per entry and progress sink; Start runs Run on the thread, and Join waits for it
 * and returns its result. DecodeRange decodes every step-th frame in batches through one
 * quarter-rate Mpg123Instance session and appends one low/high entry per sampled frame to m_table.
 * A run that does not end with kDecoded pads the table with silent entries. DecodeRange holds
 * m_lock for the whole run, so the readers, which take the same mutex, wait until it is done.
 */
#include "playback/PreDecoderMP3.h"

#include "formats/CMP3Info.h"
#include "formats/IProgressSink.h"
#include "formats/Mp3Peaks.h"
#include "formats/ReadOnlyFile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>

namespace {

// Frames decoded before a range that starts inside the file, so that its first frames find their
// bit reservoir and the synthesis history instead of coming out as silence.
constexpr int64_t kPrimingFrames = 10;

// 128 is silence in the decoder's unsigned levels; kEmptyAccumulator marks a column that has taken
// no entry yet.
constexpr PeakEntry kSilentEntry{128, 128};
constexpr PeakEntry kEmptyAccumulator{0, 0};

}  // namespace

PreDecoderMP3::PreDecoderMP3(const CMP3Info& frames, std::shared_ptr<Mpg123Instance> decoder)
    : m_frames(frames), m_decoder(std::move(decoder)) {}

PreDecoderMP3::~PreDecoderMP3() {
    // The thread captures this, so it must be joined before the object goes away.
    if (m_thread.joinable())
        m_thread.join();
}

void PreDecoderMP3::SetRange(int64_t firstFrame, int64_t endFrame) {
    std::lock_guard lock(m_lock);
    m_firstFrame = firstFrame;
    m_endFrame = endFrame;
}

void PreDecoderMP3::SetFramesPerEntry(int framesPerEntry) {
    std::lock_guard lock(m_lock);
    m_framesPerEntry = std::max(1, framesPerEntry);
}

int PreDecoderMP3::GetFramesPerEntry() const {
    std::lock_guard lock(m_lock);
    return m_framesPerEntry;
}

void PreDecoderMP3::SetProgress(IProgressSink* progress) {
    std::lock_guard lock(m_lock);
    m_progress = progress;
}

bool PreDecoderMP3::Start(const std::string& path, int64_t size) {
    // A thread not yet joined blocks a new start.
    if (m_thread.joinable())
        return false;
    m_finished = false;
    m_result = kCannotStart;
    m_pendingProgress = -1;
    m_deliveredProgress = -1;
    // Progress for this run is reported above 100 times this base and ends at 100 * (base + 1).
    m_progressBase = m_progress ? m_progress->GetValue() / 100 : 0;
    try {
        m_thread = std::thread([this, path, size] {
            m_result = Run(path, size);
            m_finished = true;
        });
    } catch (const std::system_error&) {
        // With no thread, Join returns kCannotStart.
        m_finished = true;
        return false;
    }
    return true;
}

void PreDecoderMP3::DeliverProgress() {
    const int64_t value = m_pendingProgress.load();
    if (m_progress && value >= 0 && value != m_deliveredProgress) {
        m_progress->SetValue(value);
        m_deliveredProgress = value;
    }
}

int PreDecoderMP3::Join() {
    if (!m_thread.joinable())
        return kCannotStart;
    m_thread.join();
    // The last staged progress goes to the sink on the joining thread, after the worker has ended.
    DeliverProgress();
    return m_result;
}

int PreDecoderMP3::Run(const std::string& path, int64_t size) {
    // Nothing may escape the thread: a failure ends this run with its own result.
    int result;
    try {
        result = DecodeRange(path, size);
    } catch (const std::exception&) {
        result = kFailed;
    }
    // Any result other than kDecoded, kCannotStart included, pads the table to the range's length.
    if (result != kDecoded) {
        try {
            PadToRange();
        } catch (const std::exception&) {
            // Without memory even for the zero line the table stays short; the run has failed.
        }
    }
    return result;
}

void PreDecoderMP3::PadToRange() {
    std::lock_guard lock(m_lock);
    const int64_t end = std::min(m_endFrame, static_cast<int64_t>(m_frames.FrameTableSize()));
    if (m_firstFrame < 0 || m_firstFrame >= end)
        return;
    const int64_t step = m_framesPerEntry;
    // Example: range 100..1000 with 4 frames per entry gives (900 + 3) / 4 = 225 entries.
    const auto expected = static_cast<size_t>((end - m_firstFrame + step - 1) / step);
    if (m_table.size() < expected)
        m_table.resize(expected, kSilentEntry);
}

int PreDecoderMP3::DecodeRange(const std::string& path, int64_t size) {
    std::lock_guard lock(m_lock);
    if (!m_decoder || m_firstFrame < 0 || m_firstFrame >= m_endFrame)
        return kCannotStart;
    m_table.clear();
    ReadOnlyFile file;
    if (!file.Open(path))
        return kCannotStart;

    // One feed runs through the whole range: restarting it for every batch would silence the
    // first frames of each batch, whose bit reservoir lies in the batch before.
    auto session = m_decoder->Begin(m_frames.SampleRate(), true);
    const int64_t step = m_framesPerEntry;
    std::vector<int64_t> batch;
    std::vector<uint8_t> levels;
    // Frames before the range are decoded only to prime the decoder, and their output is thrown
    // away. For example, a range from frame 25 primes with frames 15 to 24.
    if (m_firstFrame > 0) {
        const int64_t primeFrom = std::max<int64_t>(0, m_firstFrame - kPrimingFrames);
        for (int64_t frame = primeFrom; frame < m_firstFrame; ++frame)
            batch.push_back(frame);
        levels.resize(batch.size() * kDecodedBytesPerFrame);
        DecodeFrames(levels.data(), levels.size(), batch, m_frames, file, session);
    }

    std::vector<PeakEntry> entries;
    for (int64_t i = 0;; ++i) {
        const auto available = static_cast<int64_t>(m_frames.FrameTableSize());
        // Batch i covers kBatchFrames * step frames from the range start, and only every step-th
        // frame of it is fed. The batch's end is clamped to the frame table and the range end.
        const int64_t from = m_firstFrame + i * kBatchFrames * step;
        const int64_t limit = std::min({m_firstFrame + (i + 1) * kBatchFrames * step, available, m_endFrame});
        batch.clear();
        for (int64_t frame = from; frame < limit; frame += step)
            batch.push_back(frame);
        if (batch.empty())
            break;

        // From the tenth batch on, at every tenth batch, progress is staged from the file offset
        // of the batch's first frame; size > 0 keeps the division defined.
        if (m_progress && i > 9 && i % 10 == 0 && size > 0)
            m_pendingProgress = 100 * m_progressBase + m_frames.FrameOffset(from) * 100 * 4 / size;

        levels.resize(batch.size() * kDecodedBytesPerFrame);
        const size_t decoded = DecodeFrames(levels.data(), levels.size(), batch, m_frames, file, session);
        const auto count = static_cast<int64_t>(batch.size());
        entries.clear();
        AppendSpanPeaks(levels.data(), decoded, count, entries);
        // Short output is padded with silent entries and extra entries are cut, so the table keeps
        // exactly one entry per sampled frame.
        entries.resize(static_cast<size_t>(count), kSilentEntry);
        m_table.insert(m_table.end(), entries.begin(), entries.end());
    }
    if (m_progress)
        m_pendingProgress = 100 * (m_progressBase + 1);
    return kDecoded;
}

int64_t PreDecoderMP3::GetEntryCount() const {
    std::lock_guard lock(m_lock);
    return static_cast<int64_t>(m_table.size());
}

PeakEntry PreDecoderMP3::GetEntry(int64_t index) const {
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= static_cast<int64_t>(m_table.size()))
        return kSilentEntry;
    return m_table[static_cast<size_t>(index)];
}

void PreDecoderMP3::AppendEntries(const std::vector<PeakEntry>& entries) {
    std::lock_guard lock(m_lock);
    m_table.insert(m_table.end(), entries.begin(), entries.end());
}

void PreDecoderMP3::Clear() {
    std::lock_guard lock(m_lock);
    m_table.clear();
}

PeakTable PreDecoderMP3::Entries() const {
    std::lock_guard lock(m_lock);
    return m_table;
}

std::pair<int, int> PreDecoderMP3::GetMinMax(int64_t first, int64_t count) const {
    // Locked although it only reads: a recording may be appending to the table.
    std::lock_guard lock(m_lock);
    const auto size = static_cast<int64_t>(m_table.size());
    if (first < 0)
        first = 0;
    // {-1, -1} marks an empty or out-of-range request; low and high then start at the 8-bit
    // extremes.
    if (first >= size || count <= 0)
        return {-1, -1};
    const int64_t end = std::min(size, first + count);
    int low = 255;
    int high = 0;
    for (int64_t i = first; i < end; ++i) {
        low = std::min<int>(low, m_table[static_cast<size_t>(i)].low);
        high = std::max<int>(high, m_table[static_cast<size_t>(i)].high);
    }
    return {low, high};
}

bool PreDecoderMP3::GetColumns(int64_t startMs, int64_t endMs, int64_t pointCount,
                               double msPerFrame, std::vector<PeakEntry>& out) const {
    std::lock_guard lock(m_lock);
    const auto size = static_cast<int64_t>(m_table.size());
    // Example: 4 frames per entry at 26 ms per frame gives 104 ms per entry.
    const double entryMs = m_framesPerEntry * msPerFrame;
    if (size == 0 || entryMs <= 0)
        return false;
    const double step = static_cast<double>(endMs - startMs) / static_cast<double>(pointCount);
    auto entryAt = [&](double ms) {
        return std::max(int64_t{0}, static_cast<int64_t>(std::floor(ms / entryMs)));
    };
    for (int64_t i = 0; i < pointCount; ++i) {
        const auto columnStart = static_cast<double>(startMs) + static_cast<double>(i) * step;
        // Entries from this column's first up to the next column's first; a column inside one
        // entry shows that entry. Indices past the end stand for the last entry.
        const int64_t first = std::min(entryAt(columnStart), size - 1);
        const int64_t last = std::max(first, std::min(entryAt(columnStart + step) - 1, size - 1));
        PeakEntry column = kEmptyAccumulator;
        for (int64_t j = first; j <= last; ++j) {
            const PeakEntry& entry = m_table[static_cast<size_t>(j)];
            // The first entry seeds the column; the ones after it widen it.
            if (column == kEmptyAccumulator) {
                column = PeakEntry{entry.low, entry.high};
            } else {
                column.low = std::min(column.low, entry.low);
                column.high = std::max(column.high, entry.high);
            }
        }
        // Columns are appended to out, which is not cleared first.
        out.push_back(column);
    }
    return true;
}
