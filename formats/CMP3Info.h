#pragma once
// The MPEG audio scanner: turns an MP3 file into a table of frame start offsets plus the format
// fields of its frames. Only Layer III frames are accepted. The table is what makes frame-exact,
// lossless cutting possible; decoding threads read it while a scan of a growing file appends to it.
#include "formats/MpegTables.h"
#include "formats/ScanBuffer.h"
#include "formats/VbrHeaderFrame.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class IProgressSink;

// File offsets of frame starts, in file order. 64-bit: sources may exceed 4 GiB.
using FrameTable = std::vector<int64_t>;

class CMP3Info {
public:
    // Scan flag set once at least one frame has been counted.
    static constexpr uint32_t kFlagFramesCounted = 2;
    // A scan gives up after this many rejected candidates in a row.
    static constexpr int kMaxRejectedRun = 100;
    // The user interface is given a chance to breathe after this many candidates.
    static constexpr int kYieldInterval = 1001;

    // The read-ahead buffer of buffered scans holds bufferCapacity bytes (10 MiB normally; tests
    // use small ones to exercise refills).
    explicit CMP3Info(size_t bufferCapacity = ScanBuffer::kCapacity) : m_bufferCapacity(bufferCapacity) {}
    CMP3Info(const CMP3Info&) = delete;
    CMP3Info& operator=(const CMP3Info&) = delete;

    void Reset();
    // Reads the first Layer III header's format fields without indexing. True also when the file
    // ends before a header is found (the version then stays 0); false when it cannot be opened or
    // more than 100 unusable headers come first.
    bool Probe(const std::string& path);
    // Indexes frames from start to the end of the file. Start 0 (or negative) begins afresh; any
    // other start appends to the table. Buffered scans read through the large buffer, others
    // (short rescans of a growing file) through a small one. Later frames must have the first
    // frame's version, layer and sample rate. False when the file cannot be read or more than 100
    // candidates in a row were rejected before any frame; the table keeps what was found.
    bool Scan(const std::string& path, int64_t start, bool buffered, IProgressSink* progress);

    // The offset of frame index, clamped to the table; -1 when the table is empty.
    int64_t FrameOffset(int64_t index) const;
    size_t FrameTableSize() const;
    // Offsets of frames [first, first + count) that are in the table, taken under one lock.
    FrameTable FrameOffsets(int64_t first, int64_t count) const;
    // Hands the whole table over (leaving this one empty), for a private scanner whose owner
    // walks every frame.
    FrameTable TakeFrames();
    int64_t FirstFrameOffset() const;
    int64_t LastFrameOffset() const;
    // Where the last indexed frame ends by its own header's length (0 when nothing was indexed).
    // Not clamped to the file size: a truncated last frame ends beyond it.
    int64_t LastFrameEnd() const;

    const std::string& FileName() const { return m_fileName; }
    uint32_t ScanFlags() const { return m_scanFlags; }
    uint32_t FrameCount() const { return m_frameCount; }
    // Version, layer, protection, sample rate and channel mode are the first frame's; copyright,
    // original and emphasis the last frame's.
    int Version() const { return m_version; }
    int Layer() const { return m_layer; }
    int Protection() const { return m_protection; }
    int AverageBitrate() const { return m_averageBitrate; }
    int SampleRate() const { return m_sampleRate; }
    int ChannelMode() const { return m_channelMode; }
    int Emphasis() const { return m_emphasis; }
    int Copyright() const { return m_copyright; }
    int Original() const { return m_original; }
    int VbrHeader() const { return m_vbrHeader; }
    // What the stream's "Xing"/"Info" header frame declared; none when it had no such frame.
    const std::optional<SourceHeaderFrame>& HeaderFrame() const { return m_headerFrame; }

private:
    bool FindNextHeader(ScanBuffer& reader, int64_t skip, uint8_t header[4]);
    enum class FirstFrame { Audio, HeaderFrame, EndOfFile };
    // With the reader just behind the header of the first candidate: a header frame leaves the
    // reader behind the frame, audio leaves it where it was.
    FirstFrame SkipHeaderFrame(ScanBuffer& reader, const uint8_t header[4]);
    // Bytes read to look for the tag of a frame whose length its header does not give.
    static constexpr int kHeaderFrameProbe = 42;
    // The length of the frame the header starts when it is a usable Layer III header of the
    // stream (the first frame's version, layer and sample rate once there is one); 0 otherwise.
    int MatchingFrameLength(const mpeg::Header& header) const;
    // Whether what lies at next confirms a frame found by searching: the end of the audio (where
    // the file or its trailing tags end it), a tag, or a header of the same stream.
    static bool IsFollowedByStream(const ReadOnlyFile& file, int64_t audioEnd, const mpeg::Header& header,
                                   int64_t next);

    std::string m_fileName;
    uint32_t m_scanFlags = 0;
    uint32_t m_frameCount = 0;
    int m_version = 0;
    int m_layer = 0;
    int m_protection = 0;
    int m_averageBitrate = 0;
    int m_sampleRate = 0;
    int m_sampleRateIndex = 0;  // of the first frame; later frames must have the same
    int m_channelMode = 0;
    int m_emphasis = 0;
    int m_copyright = 0;
    int m_original = 0;
    int m_vbrHeader = 0;
    std::optional<SourceHeaderFrame> m_headerFrame;
    int64_t m_bitrateSum = 0;      // kept across append scans for the average
    int64_t m_lastFrameEnd = 0;
    size_t m_bufferCapacity;

    FrameTable m_frames;
    mutable std::mutex m_tableLock;  // every change and read of m_frames
    std::mutex m_scanLock;           // held for the whole of one Scan
};
