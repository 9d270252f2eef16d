#pragma once
// The format controller of MP3 sources: opens a file through the frame scanner, fills its
// information record and tags, and copies whole frames of a time range into outputs without
// decoding. Player and pre-decoding threads read the same source concurrently through ReadBytes
// and FrameOffset; a recursive lock makes every stream and information change atomic for them.
#include "formats/CMP3Info.h"
#include "formats/FrameSideInfo.h"
#include "formats/IFormatController.h"
#include "formats/ReadOnlyFile.h"
#include "playback/Mpg123Instance.h"
#include "playback/PreDecoderMP3.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class IPromptSink;

class Mp3Controller : public IFormatController {
public:
    // Bytes copied per step of WriteRange.
    static constexpr int64_t kCopyChunk = 0x100000;
    // Frame offsets a patching write takes from the table at a time.
    static constexpr int64_t kOffsetStretch = 4096;

    explicit Mp3Controller(IPromptSink& prompt);
    ~Mp3Controller() override;
    Mp3Controller(const Mp3Controller&) = delete;
    Mp3Controller& operator=(const Mp3Controller&) = delete;

    bool Open(const std::string& path, bool startPreDecoding, IProgressSink* progress) override;
    void Close() override;
    bool Refresh() override;
    void SetTemporary(bool temporary) override;
    bool SaveTags() override;
    AudioFileInfo& GetInfo() override { return m_info; }
    AudioFileInfo CopyInfo() override;
    bool GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out, int64_t pointCount,
                  double msPerPoint) override;
    // A range reaching the end of the source stops after the last frame: bytes that follow it (a
    // trailing tag, junk) are never copied into another file's audio.
    bool WriteRange(int64_t startMs, int64_t lengthMs, OutputFile& out, const AudioFileInfo& target,
                    IProgressSink* progress) override;
    // The frames [first, end) WriteRange copies for a range: a start past the last frame falls
    // back to the last frame, an end past it stops after it. {-1, -1} without frames.
    std::pair<int64_t, int64_t> FramesOf(int64_t startMs, int64_t lengthMs) const;
    // Copies frames [first, end) as WriteRange copies them.
    bool WriteFrames(int64_t first, int64_t end, OutputFile& out, IProgressSink* progress);
    // Writes a silent frame carrying the `bytes` bytes of audio data that lie just before frame
    // index's own, in the frame's format (see MakeCarrierFrame).
    bool WriteCarrierFrame(int64_t index, int bytes, OutputFile& out);
    // Where frame index takes its audio data from; none for a frame that cannot be read.
    std::optional<FrameReservoir> Reservoir(int64_t index);
    PeakTable GetOverviewPeaks() override { return m_preDecoder.Entries(); }
    double GetOverviewStep() override;

    // Changes every frame WriteRange copies, given its bytes (header to the next frame); for a
    // level change written in the same pass as the copy. Empty for a plain copy.
    using FramePatch = std::function<void(uint8_t* frame, size_t size)>;
    void SetWritePatch(FramePatch patch);

    // Reads up to length bytes at position: the count read, 0 at the end of the file, -1 when the
    // stream is not open or cannot be read.
    int64_t ReadBytes(void* buffer, size_t length, int64_t position);
    size_t FrameCount() const { return m_scanner.FrameTableSize(); }
    int64_t FrameOffset(int64_t index) const { return m_scanner.FrameOffset(index); }
    CMP3Info& Scanner() { return m_scanner; }
    // The whole-file peak table and its builder (a recording extends it while it grows).
    PreDecoderMP3& PreDecoder() { return m_preDecoder; }

private:
    bool FillInfo(const std::string& path, IProgressSink* progress);
    // Version, layer, sample rate, channel mode and frame duration from the scanner's fields;
    // false for a format this controller does not handle.
    bool TakeStreamFormat();
    // Builds the whole-file peak table once the file is indexed (runs without the lock held so
    // decoding threads can read the source).
    void RunPreDecoding(IProgressSink* progress);

    AudioFileInfo m_info;
    ReadOnlyFile m_stream;
    CMP3Info m_scanner;
    std::shared_ptr<Mpg123Instance> m_decoder;  // shared by all MP3 controllers
    PreDecoderMP3 m_preDecoder;
    bool m_multiThreadPreDecoding = true;
    FramePatch m_writePatch;
    std::recursive_mutex m_lock;
    IPromptSink& m_prompt;
};
