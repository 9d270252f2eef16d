#pragma once
// The whole-file waveform of an MP3 source: a table with one (min, max) entry per frame, built by
// a joinable thread that decodes a range of frames. A controller owns one; a pre-decoding run adds
// three short-lived extra workers whose tables are joined to it. A recording extends the table
// while it is drawn, so every access takes the table's lock and nothing hands out a reference into
// it; the building thread holds the lock for its whole run, so readers wait until the table is
// complete.
#include "formats/PeakEntry.h"
#include "playback/Mpg123Instance.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CMP3Info;
class IProgressSink;

class PreDecoderMP3 {
public:
    // Results of the thread body.
    static constexpr int kDecoded = 0;
    static constexpr int kCannotStart = 1;
    static constexpr int kFailed = 2;
    // Frames read and decoded in one step.
    static constexpr int64_t kBatchFrames = 100;

    // frames: the source's frame table; decoder may be null (the thread then cannot start).
    PreDecoderMP3(const CMP3Info& frames, std::shared_ptr<Mpg123Instance> decoder);
    ~PreDecoderMP3();
    PreDecoderMP3(const PreDecoderMP3&) = delete;
    PreDecoderMP3& operator=(const PreDecoderMP3&) = delete;

    // First frame and end frame (exclusive) the thread decodes.
    void SetRange(int64_t firstFrame, int64_t endFrame);
    void SetFramesPerEntry(int framesPerEntry);
    int GetFramesPerEntry() const;
    // The progress indicator this thread's run fills: 100 units from its value at Start, applied
    // on the thread that calls DeliverProgress (the one that owns the indicator).
    void SetProgress(IProgressSink* progress);

    // Starts decoding the range of the file at path (size bytes); false when no thread could be
    // made. Called again after Join for a later run.
    bool Start(const std::string& path, int64_t size);
    bool IsFinished() const { return m_finished.load(); }
    // Passes the latest progress value of a running thread to the progress indicator.
    void DeliverProgress();
    // Waits for the thread; its result (kDecoded, kCannotStart, kFailed), or kCannotStart when it
    // never ran.
    int Join();

    int64_t GetEntryCount() const;
    PeakEntry GetEntry(int64_t index) const;
    void AppendEntries(const std::vector<PeakEntry>& entries);
    void Clear();
    // A copy of the table, taken under its lock: for joining tables and for the overview.
    PeakTable Entries() const;
    // (smallest low, largest high) over count entries from first, limited to the table's end;
    // (-1, -1), "no level", when that leaves no entry.
    std::pair<int, int> GetMinMax(int64_t first, int64_t count) const;
    // pointCount columns for [startMs, endMs) merged from the entries they cover; an index beyond
    // the table (a recording still growing) stands for the last entry. False for an empty table.
    bool GetColumns(int64_t startMs, int64_t endMs, int64_t pointCount, double msPerFrame,
                    std::vector<PeakEntry>& out) const;

private:
    int Run(const std::string& path, int64_t size);
    int DecodeRange(const std::string& path, int64_t size);
    // Fills the rest of this thread's share with zero-line entries after a run that ended early,
    // so the entries that follow in a joined table stay with their frames.
    void PadToRange();

    const CMP3Info& m_frames;
    std::shared_ptr<Mpg123Instance> m_decoder;
    mutable std::recursive_mutex m_lock;
    PeakTable m_table;
    int m_framesPerEntry = 1;
    int64_t m_firstFrame = -1;
    int64_t m_endFrame = -1;

    IProgressSink* m_progress = nullptr;
    int64_t m_progressBase = 0;               // indicator value / 100 when the run started
    std::atomic<int64_t> m_pendingProgress{-1};
    int64_t m_deliveredProgress = -1;

    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    int m_result = kCannotStart;
};
