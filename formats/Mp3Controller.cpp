/*
 * Indexes an MP3 file's frames through the scanner, fills the information record from the accepted
 * stream format and the ID3 tags, and copies byte-exact frame ranges into outputs. Open reopens
 * the stream, probes and scans under the lock, then starts four-way pre-decoding after its lock
 * scope ends when no peak table existed. Refresh extends the index of a growing file from the last
 * indexed frame's end. SaveTags rewrites the tags and then reopens the file. WriteRange maps
 * milliseconds to frames with FramesOf and copies them through WriteFrames, which can pass each
 * whole frame to a patch before it is written.
 */
#include "formats/Mp3Controller.h"

#include "formats/FrameSideInfo.h"

#include "formats/Id3Tags.h"
#include "formats/IProgressSink.h"
#include "formats/IPromptSink.h"
#include "formats/Mp3Peaks.h"
#include "formats/MpegTables.h"
#include "formats/OutputFile.h"
#include "playback/PreDecodingRun.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <sys/stat.h>

namespace {

// Columns at most this wide are decoded on the spot; wider ones come from the peak table.
constexpr double kDecodedColumnMs = 30.0;

// Only codes 0, 1 and 3 have names; 2 and any other value give "Unknown".
const char* EmphasisText(int emphasis) {
    switch (emphasis) {
    case 0: return "None";
    case 1: return "50/15 Microseconds";
    case 3: return "CCIT j.17";
    default: return "Unknown";
    }
}

// Any stat failure, not only a missing path, counts as absent.
bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

// m_preDecoder is built from m_scanner and m_decoder, so both must stay declared before it.
// Without a decoder the controller still indexes and copies frames, but decoded peaks and
// pre-decoding are skipped.
Mp3Controller::Mp3Controller(IPromptSink& prompt)
    : m_decoder(Mpg123Instance::Shared()), m_preDecoder(m_scanner, m_decoder), m_prompt(prompt) {
    m_info.formatKind = FormatKind::Mp3;
    if (!m_decoder)
        m_prompt.ShowError(Tr("Unable to initialize the decoder."));
}

Mp3Controller::~Mp3Controller() { Close(); }

bool Mp3Controller::Open(const std::string& path, bool startPreDecoding, IProgressSink* progress) {
    bool hadPeaks;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The old stream is closed first, so a failed open leaves no stream open.
        m_stream.Close();
        if (!m_stream.Open(path))
            return false;
        // A negative size is clamped to 0.
        m_info.size = static_cast<uint64_t>(std::max<int64_t>(0, m_stream.Size()));
        // hadPeaks is read after the entry width is reset, so a peak table that already has
        // entries is kept and not pre-decoded again.
        m_preDecoder.SetFramesPerEntry(1);
        hadPeaks = m_preDecoder.GetEntryCount() > 0;
        if (!FillInfo(path, progress)) {
            m_stream.Close();
            return false;
        }
    }
    // This runs after the lock scope above ends, so decoding threads can take the lock for their
    // reads.
    if (startPreDecoding && !hadPeaks && m_multiThreadPreDecoding)
        RunPreDecoding(progress);
    return true;
}

void Mp3Controller::RunPreDecoding(IProgressSink* progress) {
    // Without the shared decoder the first quarter cannot be decoded, and a table of the other
    // three would be drawn from the start of the file.
    if (m_decoder)
        RunFourWayPreDecoding(m_preDecoder, m_scanner, m_info.path, static_cast<int64_t>(m_info.size),
                              progress, m_prompt);
}

bool Mp3Controller::TakeStreamFormat() {
    m_info.sampleRate = m_scanner.SampleRate();
    m_info.layer = static_cast<uint32_t>(m_scanner.Layer());

    struct VersionFields {
        int scanned;
        std::string_view text;
        uint32_t code;
        uint8_t mpeg2Family;
    };
    static constexpr VersionFields kVersions[] = {
        {mpeg::kVersion25, "2.5", 25, 1}, {mpeg::kVersion2, "2", 2, 1}, {mpeg::kVersion1, "1", 1, 0}};
    m_info.versionText = "Unknown";
    m_info.versionCode = 0;
    // With version mpeg::kVersion2 the record gets "2", code 2 and family 1. A version that
    // matches no row leaves code 0 and fails the check below.
    for (const auto& version : kVersions) {
        if (version.scanned == m_scanner.Version()) {
            m_info.versionText = version.text;
            m_info.versionCode = version.code;
            m_info.mpeg2Family = version.mpeg2Family;
        }
    }
    if (m_info.versionCode == 0)
        return false;
    static const char* const kModes[] = {"Stereo", "Join Stereo", "Dual Channel", "Mono"};
    const int mode = m_scanner.ChannelMode();
    if (mode < 0 || mode > 3) {
        m_info.channelModeText = "Unknown";
        return false;
    }
    m_info.channelModeText = kModes[mode];
    // Of the four modes only mpeg::kMono gives one channel.
    m_info.channels = mode == mpeg::kMono ? 1 : 2;
    // Layers outside 1..3 fail after the mode fields are already set.
    if (m_info.layer < 1 || m_info.layer > 3)
        return false;
    m_info.msPerFrame = mpeg::MsPerFrame(m_scanner.Version(), m_scanner.Layer(), m_scanner.SampleRate());
    return true;
}

bool Mp3Controller::FillInfo(const std::string& path, IProgressSink* progress) {
    m_info.formatKind = FormatKind::Mp3;
    m_info.streamOpen = m_stream.IsOpen() ? 1 : 0;
    m_info.path = path;
    // The probe's format must be valid before the whole file is scanned from offset 0.
    if (!m_scanner.Probe(path) || !TakeStreamFormat())
        return false;
    if (!m_scanner.Scan(path, 0, true, progress))
        return false;
    // The stream is what the first frame the scan accepted says, not what the probe's first
    // header (which the scan may have rejected as a false one) said.
    if (m_scanner.FrameCount() > 0 && !TakeStreamFormat())
        return false;
    m_info.dataOffset = static_cast<uint64_t>(m_scanner.FirstFrameOffset());
    m_info.lastFrameOffset = static_cast<uint64_t>(m_scanner.LastFrameOffset());
    m_info.vbrHeader = static_cast<uint32_t>(m_scanner.VbrHeader());
    m_info.name = m_scanner.FileName();
    // Rounded up: 3 frames of 26.1224 ms give 78.37, stored as 79.
    m_info.duration = static_cast<uint32_t>(std::ceil(m_scanner.FrameTableSize() * m_info.msPerFrame));
    m_info.frameCount = m_scanner.FrameCount();
    m_info.scanFlags = m_scanner.ScanFlags();
    m_info.crc = static_cast<uint32_t>(m_scanner.Protection());
    m_info.copyright = static_cast<uint32_t>(m_scanner.Copyright());
    m_info.original = static_cast<uint32_t>(m_scanner.Original());
    m_info.bitrate = static_cast<uint32_t>(m_scanner.AverageBitrate());
    m_info.emphasisText = EmphasisText(m_scanner.Emphasis());
    // Last, so the tag fields are replaced after every format field is set.
    ReadId3Tags(path, m_info);
    return true;
}

// Only the stream closes; the record and the frame table stay. Because the stream is closed, a
// later Refresh falls back to a full Open.
void Mp3Controller::Close() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_stream.Close();
}

bool Mp3Controller::Refresh() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const std::string path = m_info.path;
    if (path.empty() || !FileExists(path))
        return false;
    // With nothing indexed or no open stream, a full Open without pre-decoding replaces the
    // incremental scan.
    if (m_scanner.FrameTableSize() == 0 || !m_stream.IsOpen())
        return Open(path, false, nullptr);
    // Resume where the last indexed frame ends rather than at the old file size: a frame whose
    // header was only partly written at the last index would otherwise be skipped.
    if (!m_scanner.Scan(path, m_scanner.LastFrameEnd(), false, nullptr))
        return false;
    // A recording is refreshed on the recorder's thread while the window reads the record: only
    // the fields that grow are written (readers of those take CopyInfo), the others stay untouched.
    auto update = [](auto& field, auto value) {
        // Comparing first means an unchanged field is never written while another thread reads it.
        if (field != value)
            field = value;
    };
    update(m_info.dataOffset, static_cast<uint64_t>(m_scanner.FirstFrameOffset()));
    update(m_info.lastFrameOffset, static_cast<uint64_t>(m_scanner.LastFrameOffset()));
    update(m_info.vbrHeader, static_cast<uint32_t>(m_scanner.VbrHeader()));
    // Truncated here: 100 frames of 26.1224 ms give 2612.
    update(m_info.duration, static_cast<uint32_t>(m_scanner.FrameTableSize() * m_info.msPerFrame));
    update(m_info.frameCount, m_scanner.FrameCount());
    update(m_info.size, static_cast<uint64_t>(std::max<int64_t>(0, m_stream.Size())));
    return true;
}

// The copy is taken under the lock, so it never mixes fields from before and after a Refresh.
AudioFileInfo Mp3Controller::CopyInfo() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_info;
}

// Milliseconds per peak-table entry; one frame per entry at 26.1224 ms gives 26.1224.
double Mp3Controller::GetOverviewStep() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_preDecoder.GetFramesPerEntry() * m_info.msPerFrame;
}

void Mp3Controller::SetTemporary(bool temporary) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_info.temporary = temporary ? 1 : 0;
}

bool Mp3Controller::SaveTags() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The stream is closed so the file is not held open while its tags are rewritten in place.
    m_stream.Close();
    const bool written = WriteId3Tags(m_info.path, m_info);
    // Writing an ID3v2 tag moves the audio, so the file is indexed again either way.
    const bool reopened = Open(m_info.path, true, nullptr);
    // The changed flag clears on a successful write even if reopening fails; the result needs both
    // to succeed.
    if (written)
        SetTagChanged(false);
    return written && reopened;
}

bool Mp3Controller::GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out,
                             int64_t pointCount, double msPerPoint) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_stream.IsOpen() || pointCount < 0)
        return false;
    if (pointCount == 0)
        return true;
    // At 50 ms per column the peak table answers; at 10 ms the frames are decoded. Without a
    // decoder the decoded path fails.
    if (msPerPoint > kDecodedColumnMs)
        return m_preDecoder.GetColumns(startMs, endMs, pointCount, m_info.msPerFrame, out);
    return m_decoder && DecodedPeaks(startMs, pointCount, msPerPoint, m_info.msPerFrame, m_scanner,
                                     m_stream, *m_decoder, out);
}

bool Mp3Controller::WriteRange(int64_t startMs, int64_t lengthMs, OutputFile& out,
                               const AudioFileInfo&, IProgressSink* progress) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_stream.IsOpen() || !out.IsOpen() || m_info.msPerFrame <= 0)
        return false;
    const auto [first, end] = FramesOf(startMs, lengthMs);
    // An empty frame range succeeds when frames exist, and fails for the {-1, -1} of a file
    // without frames.
    if (first >= end)
        return first >= 0;
    return WriteFrames(first, end, out, progress);
}

// Frame indices are truncated. With 100 frames of 26.122 ms, startMs 1000 and lengthMs 500 give
// [38, 57). A start at 5000 ms gives [99, 100).
std::pair<int64_t, int64_t> Mp3Controller::FramesOf(int64_t startMs, int64_t lengthMs) const {
    const auto frames = static_cast<int64_t>(m_scanner.FrameTableSize());
    if (m_info.msPerFrame <= 0 || frames == 0)
        return {-1, -1};
    const int64_t first = std::min(frames - 1, static_cast<int64_t>(static_cast<double>(startMs) / m_info.msPerFrame));
    const int64_t end = std::min(frames, static_cast<int64_t>(static_cast<double>(startMs + lengthMs) / m_info.msPerFrame));
    return {first, std::max(first, end)};
}

bool Mp3Controller::WriteFrames(int64_t first, int64_t end, OutputFile& out, IProgressSink* progress) {
    // The lock is recursive, so the call from WriteRange re-enters it.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_stream.IsOpen() || !out.IsOpen())
        return false;
    const auto frames = static_cast<int64_t>(m_scanner.FrameTableSize());
    if (first < 0 || first >= frames)
        return false;
    if (first >= end)
        return true;
    const int64_t from = m_scanner.FrameOffset(first);
    // A range reaching the table's end stops at the last frame's end, clamped to the stream size.
    const int64_t to = end < frames ? m_scanner.FrameOffset(end) : std::min(m_scanner.LastFrameEnd(), m_stream.Size());
    if (from < 0 || to < 0)
        return false;

    // Progress is rounded down to a multiple of 100 and then advanced by up to 100, so successive
    // writes into one sink each add 100. For example, a value of 250 runs from 200 to 300.
    const int64_t base = progress ? progress->GetValue() / 100 * 100 : 0;
    const int64_t total = to - from;
    // Every byte of the chunk is read before it is used: it need not be cleared first.
    const auto chunk = std::make_unique_for_overwrite<uint8_t[]>(
        static_cast<size_t>(std::min(kCopyChunk, std::max<int64_t>(total, 0))));
    // With a frame patch each step ends at a frame boundary, so every frame is patched whole. The
    // frames' offsets are taken from the table a stretch at a time, not copied whole.
    const int64_t lastFrame = std::min(end, frames) - 1;
    int64_t frame = first;
    FrameTable offsets;
    int64_t offsetsFirst = 0;
    // Whenever f falls outside the cached stretch, kOffsetStretch offsets starting at f are
    // fetched.
    auto frameStart = [&](int64_t f) {
        if (f < offsetsFirst || f >= offsetsFirst + static_cast<int64_t>(offsets.size())) {
            offsets = m_scanner.FrameOffsets(f, kOffsetStretch);
            offsetsFirst = f;
        }
        return offsets[static_cast<size_t>(f - offsetsFirst)];
    };
    // The last copied frame ends at `to`; every other frame ends where the next one starts.
    auto frameEnd = [&](int64_t f) { return f < lastFrame ? frameStart(f + 1) : to; };
    for (int64_t copied = 0; copied < total;) {
        int64_t want = std::min(kCopyChunk, total - copied);
        if (m_writePatch) {
            // Grows the step while the next frame still ends inside it. If the chunk were 1000
            // bytes and frames 300 bytes long, want would shrink to 900.
            int64_t stop = frame;
            while (stop < lastFrame && frameEnd(stop + 1) - (from + copied) <= want)
                ++stop;
            want = std::min(want, frameEnd(stop) - (from + copied));
            // A step that would copy nothing fails rather than loop forever.
            if (want <= 0)
                return false;
        }
        const int64_t got = m_stream.ReadAt(chunk.get(), static_cast<size_t>(want), from + copied);
        // A short read fails the whole copy.
        if (got != want)
            return false;
        // Every frame ending inside this step is patched inside the buffer, at its position
        // relative to the step's start.
        for (; m_writePatch && frame <= lastFrame && frameEnd(frame) <= from + copied + want; ++frame) {
            const int64_t at = frameStart(frame) - (from + copied);
            m_writePatch(chunk.get() + at, static_cast<size_t>(frameEnd(frame) - frameStart(frame)));
        }
        if (!out.Write(chunk.get(), static_cast<size_t>(want)))
            return false;
        copied += want;
        if (progress)
            progress->SetValue(base + copied * 100 / total);
    }
    return true;
}

void Mp3Controller::SetWritePatch(FramePatch patch) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_writePatch = std::move(patch);
}

bool Mp3Controller::WriteCarrierFrame(int64_t index, int bytes, OutputFile& out) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto frames = static_cast<int64_t>(m_scanner.FrameTableSize());
    if (!m_stream.IsOpen() || index < 0 || index >= frames)
        return false;
    // The audio data of the frames before, gathered backwards until it holds enough.
    std::vector<uint8_t> data;
    // Walks back from index - 1 and prepends each earlier frame's main data until `bytes` are
    // gathered or frame 0 is passed. Near the start the data can end up shorter than `bytes`.
    for (int64_t i = index - 1; i >= 0 && static_cast<int>(data.size()) < bytes; --i) {
        const int64_t at = m_scanner.FrameOffset(i);
        // The frame spans from its offset to the next frame's offset; i + 1 is at most index,
        // which is checked to be in the table.
        std::vector<uint8_t> frame(static_cast<size_t>(m_scanner.FrameOffset(i + 1) - at));
        if (m_stream.ReadAt(frame.data(), frame.size(), at) != static_cast<int64_t>(frame.size()))
            return false;
        const auto reservoir = ReadFrameReservoir(frame.data(), frame.size());
        // The frame's own length counts, not the distance to the next one (junk may lie between).
        if (!reservoir || reservoir->dataStart + reservoir->mainDataSize > static_cast<int>(frame.size()))
            return false;
        data.insert(data.begin(), frame.begin() + reservoir->dataStart, frame.begin() + reservoir->dataStart + reservoir->mainDataSize);
    }
    // Keeps the last `bytes` bytes. With bytes 500 and two frames of 300 bytes, the first 100 of
    // 600 are dropped.
    if (static_cast<int>(data.size()) > bytes)
        data.erase(data.begin(), data.end() - bytes);
    uint8_t like[4];
    // The carrier takes its format from the target frame's 4-byte header.
    if (m_stream.ReadAt(like, 4, m_scanner.FrameOffset(index)) != 4)
        return false;
    const std::vector<uint8_t> carrier = MakeCarrierFrame(like, data);
    return !carrier.empty() && out.Write(carrier.data(), carrier.size());
}

std::optional<FrameReservoir> Mp3Controller::Reservoir(int64_t index) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int64_t>(m_scanner.FrameTableSize()))
        return std::nullopt;
    // Room for the 4-byte header, a 2-byte CRC and the 32 bytes of the largest layer III side
    // information.
    uint8_t head[4 + 2 + 32];
    const int64_t got = m_stream.ReadAt(head, sizeof head, m_scanner.FrameOffset(index));
    // A short read near the end of the file is still parsed with the bytes it got.
    return got > 0 ? ReadFrameReservoir(head, static_cast<size_t>(got)) : std::nullopt;
}

// Each read holds the lock, so it never overlaps a Close or a reopen.
int64_t Mp3Controller::ReadBytes(void* buffer, size_t length, int64_t position) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_stream.IsOpen())
        return -1;
    return m_stream.ReadAt(buffer, length, position);
}
