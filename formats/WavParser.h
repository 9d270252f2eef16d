#pragma once
// The format controller for RIFF/WAVE files. A WAV source is addressed by sample frames: a time in
// milliseconds becomes a frame index through the sample rate, a frame index a byte position through
// the frame size. Reads integer PCM of 8 to 32 bits and 32-bit float; writes ranges converted to
// the integer PCM format of the output; builds a 10 ms overview at open time.
#include "formats/IFormatController.h"
#include "formats/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>

class WavParser : public IFormatController {
public:
    WavParser();
    ~WavParser() override;
    WavParser(const WavParser&) = delete;
    WavParser& operator=(const WavParser&) = delete;

    // False for a file that cannot be read, is not a WAV file this program reads (under 44 bytes,
    // wrong identifiers, no data chunk, unsupported sample width or format), or holds no samples.
    bool Open(const std::string& path, bool startPreDecoding, IProgressSink* progress) override;
    void Close() override;
    bool Refresh() override { return false; }
    void SetTemporary(bool temporary) override { m_info.temporary = temporary ? 1 : 0; }
    bool SaveTags() override { return true; }
    AudioFileInfo& GetInfo() override { return m_info; }
    // Appends up to pointCount columns (fewer when the range has fewer sample frames) built from
    // the first channel; false when the file is not open or the range is empty or outside the data.
    bool GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out, int64_t pointCount,
                  double msPerPoint) override;
    // Appends the range converted to the target's rate, channels and width (always integer PCM).
    bool WriteRange(int64_t startMs, int64_t lengthMs, OutputFile& out, const AudioFileInfo& target,
                    IProgressSink* progress) override;
    PeakTable GetOverviewPeaks() override { return m_overview; }
    double GetOverviewStep() override { return 10.0; }

    // Reads raw bytes at an absolute file position; returns the count read (0 when not open).
    size_t ReadAt(void* buffer, size_t length, uint64_t position);
    // Lowest and highest 8-bit level of the whole data (first channel), measured once and kept;
    // (-1, -1) when it cannot be measured.
    std::pair<int32_t, int32_t> LevelRange();

    // True when the samples are 32-bit IEEE float (format tag 3, or extensible with the float
    // sub-format); the width then is always 4 bytes.
    bool IsFloat() const { return m_float; }
    int BytesPerSample() const { return m_info.bitsPerSample / 8; }
    uint32_t FrameSize() const { return uint32_t(m_info.channels) * uint32_t(BytesPerSample()); }

    struct ByteRange {
        uint64_t first;   // absolute file position
        uint64_t length;  // whole sample frames
    };
    // The bytes of a time range, cut at the end of the data; none when it starts beyond it.
    std::optional<ByteRange> RangeFor(int64_t startMs, int64_t lengthMs) const;

private:
    bool ParseHeader();
    bool FindDataChunk(uint64_t from);
    // Follows the chunks from `from` on by their declared sizes up to "data"; false when they do
    // not lead there (a size beyond the file, bytes that are no chunk identifier).
    bool WalkToDataChunk(uint64_t from);
    // Takes the "data" identifier at idPosition, with its size field, as the data chunk.
    void UseDataChunk(uint64_t idPosition, uint32_t sizeField);
    // Walks the first-channel levels of a byte range, handing each frame's level and its byte
    // position relative to the range to `visit`; false when a read fails.
    template <typename Visit>
    bool ForEachLevel(const ByteRange& range, Visit&& visit);
    bool PeaksLocked(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out, int64_t pointCount);
    void CloseLocked();
    // Bytes read at a file position; 0 on an error.
    size_t Read(void* buffer, size_t length, uint64_t position) const;

    ReadOnlyFile m_file;
    AudioFileInfo m_info;
    int32_t m_levelLow = -1;
    int32_t m_levelHigh = -1;
    PeakTable m_overview;
    bool m_float = false;
    std::mutex m_levelLock;
    // Open and Close exclude readers; the player and decoders read concurrently through ReadAt.
    mutable std::shared_mutex m_fileLock;
};
