#include "formats/CMP3Info.h"

#include "formats/IProgressSink.h"
#include "formats/MpegTables.h"
#include "formats/ReadOnlyFile.h"
#include "formats/TrailingTags.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// About seven and a half hours of MPEG-1 frames; longer tables grow as they fill.
constexpr size_t kMaxReservedFrames = 1 << 20;
constexpr size_t kTableBatch = 4096;

// Size of an ID3v2 tag body: a 28-bit syncsafe integer, 7 bits per byte, most significant first.
int64_t SyncsafeSize(const uint8_t bytes[4]) {
    return (int64_t{bytes[0] & 0x7Fu} << 21) | (int64_t{bytes[1] & 0x7Fu} << 14) |
           (int64_t{bytes[2] & 0x7Fu} << 7) | int64_t{bytes[3] & 0x7Fu};
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Leaves the progress indicator at the end of this item's 100 units, however the scan ended.
class ProgressFinisher {
public:
    explicit ProgressFinisher(IProgressSink* progress)
        : m_progress(progress), m_base(progress ? progress->GetValue() / 100 * 100 : 0) {}
    ~ProgressFinisher() {
        if (m_progress)
            m_progress->SetValue(m_base + 100);
    }
    int64_t Base() const { return m_base; }

private:
    IProgressSink* m_progress;
    int64_t m_base;
};

}  // namespace

void CMP3Info::Reset() {
    m_fileName.clear();
    m_scanFlags = 0;
    m_frameCount = 0;
    m_version = m_layer = m_protection = m_averageBitrate = m_sampleRate = m_sampleRateIndex = 0;
    m_channelMode = m_emphasis = m_copyright = m_original = 0;
    m_vbrHeader = 0;
    m_headerFrame.reset();
    m_bitrateSum = 0;
    m_lastFrameEnd = 0;
    std::lock_guard<std::mutex> lock(m_tableLock);
    m_frames.clear();
}

bool CMP3Info::FindNextHeader(ScanBuffer& reader, int64_t skip, uint8_t header[4]) {
    if (skip > 0)
        reader.Skip(skip);
    for (;;) {
        if (reader.Read(header, 4) < 4)
            return false;
        if (header[0] == 'I' && header[1] == 'D' && header[2] == '3') {
            // An ID3v2 tag, at the start or between frames: skip it whole by its declared size.
            uint8_t size[4];
            reader.Skip(2);
            if (reader.Read(size, 4) < 4)
                return false;
            reader.Skip(SyncsafeSize(size));
            continue;
        }
        if (!mpeg::Header::FromBytes(header).IsLayer3Candidate()) {
            reader.Skip(-3);
            continue;
        }
        // Only the scan itself adds frames, so it may look at their count without the lock.
        if (m_frameCount == 0) {
            const FirstFrame first = SkipHeaderFrame(reader, header);
            if (first == FirstFrame::EndOfFile)
                return false;
            if (first == FirstFrame::HeaderFrame)
                continue;
        }
        return true;
    }
}

CMP3Info::FirstFrame CMP3Info::SkipHeaderFrame(ScanBuffer& reader, const uint8_t header[4]) {
    // The first frame may be a header frame rather than audio: its tag lies behind the side
    // information of its own format. It never enters the table; the search goes on behind it.
    const int64_t afterHeader = reader.Position();
    const mpeg::Header h = mpeg::Header::FromBytes(header);
    const int length = mpeg::FrameLength(h.Version(), 3, mpeg::Bitrate(h.Version(), 3, h.BitrateIndex()),
                                         mpeg::SampleRate(h.Version(), h.SampleRateIndex()), h.Padding());
    std::vector<uint8_t> frame(static_cast<size_t>(std::max(length, kHeaderFrameProbe)));
    std::copy_n(header, 4, frame.begin());
    const size_t got = 4 + reader.Read(frame.data() + 4, frame.size() - 4);
    // A file ending before the place of the tag holds no frame there.
    if (got < static_cast<size_t>(4 + mpeg::SideInfoSize(h.Version(), h.ChannelMode()) + 4))
        return FirstFrame::EndOfFile;
    const auto found = ReadHeaderFrame(frame.data(), got);
    if (!found) {
        reader.Seek(afterHeader);
        return FirstFrame::Audio;
    }
    if (found->xing)
        m_vbrHeader = 1;
    m_headerFrame = found;
    reader.Seek(afterHeader - 4 + (length > 0 ? length : kHeaderFrameProbe));
    return FirstFrame::HeaderFrame;
}

int CMP3Info::MatchingFrameLength(const mpeg::Header& header) const {
    if (!header.IsLayer3Candidate())
        return 0;
    if (m_frameCount > 0 && (header.Version() != m_version || header.Layer() != m_layer ||
                             header.SampleRateIndex() != m_sampleRateIndex))
        return 0;
    const int bitrate = mpeg::Bitrate(header.Version(), header.Layer(), header.BitrateIndex());
    const int sampleRate = mpeg::SampleRate(header.Version(), header.SampleRateIndex());
    if (bitrate < 1 || sampleRate == 0)
        return 0;
    return mpeg::FrameLength(header.Version(), header.Layer(), bitrate, sampleRate, header.Padding());
}

bool CMP3Info::IsFollowedByStream(const ReadOnlyFile& file, int64_t audioEnd, const mpeg::Header& header,
                                  int64_t next) {
    if (next == audioEnd)
        return true;
    uint8_t bytes[4];
    if (file.ReadAt(bytes, sizeof bytes, next) < static_cast<int64_t>(sizeof bytes))
        return false;
    if (!std::memcmp(bytes, "TAG", 3) || !std::memcmp(bytes, "ID3", 3))
        return true;
    const mpeg::Header following = mpeg::Header::FromBytes(bytes);
    return following.IsLayer3Candidate() && following.Version() == header.Version() &&
           following.SampleRateIndex() == header.SampleRateIndex() &&
           mpeg::Bitrate(following.Version(), following.Layer(), following.BitrateIndex()) >= 1;
}

bool CMP3Info::Probe(const std::string& path) {
    Reset();
    ReadOnlyFile file(path);
    if (!file.IsOpen())
        return false;
    ScanBuffer reader(file, ScanBuffer::kSmallCapacity);
    uint8_t bytes[4];
    for (int skipped = 0; FindNextHeader(reader, 0, bytes);) {
        const mpeg::Header header = mpeg::Header::FromBytes(bytes);
        if (header.Layer() != 3 || header.SampleRateIndex() == 3) {
            if (++skipped > kMaxRejectedRun)
                return false;
            continue;
        }
        m_version = header.Version();
        m_layer = header.Layer();
        m_sampleRate = mpeg::SampleRate(m_version, header.SampleRateIndex());
        m_channelMode = header.ChannelMode();
        break;
    }
    return true;
}

bool CMP3Info::Scan(const std::string& path, int64_t start, bool buffered, IProgressSink* progress) {
    std::lock_guard<std::mutex> scanLock(m_scanLock);
    if (start < 0)
        start = 0;
    if (start == 0)
        Reset();
    ProgressFinisher finisher(progress);
    ReadOnlyFile file(path);
    if (!file.IsOpen())
        return false;
    const int64_t fileSize = file.Size();
    // Trailing tags are not audio, whatever they hold: a binary item may even carry copies of
    // this stream's frames.
    const int64_t audioEnd = TrailingTagsStart(file, fileSize);
    // Without the large buffer the search still reads ahead a little: reading four bytes per
    // call would take hours over a large file that holds no frames.
    ScanBuffer reader(file, buffered ? m_bufferCapacity : ScanBuffer::kSmallCapacity);
    reader.Seek(start);

    // Frames found go into the table a batch at a time (a lock per frame costs more than the
    // rest of the scan's bookkeeping); other threads see the table grow by batches.
    FrameTable found;
    found.reserve(kTableBatch);
    const auto addFound = [&] {
        std::lock_guard<std::mutex> lock(m_tableLock);
        m_frames.insert(m_frames.end(), found.begin(), found.end());
        found.clear();
    };
    int64_t skip = 0;
    int candidates = 0;
    int rejectedRun = 0;
    uint8_t bytes[4];
    while (FindNextHeader(reader, skip, bytes)) {
        if (++candidates >= kYieldInterval) {
            candidates = 0;
            if (progress) {
                progress->Yield();
                if (fileSize > 0)
                    progress->SetValue(finisher.Base() + reader.Position() * 100 / fileSize);
            }
        }
        if (rejectedRun > kMaxRejectedRun) {
            // Past the audio, a long stretch without a matching header (a cover picture in a
            // trailing tag, appended data) ends the scan; before any frame it fails it.
            if (m_frameCount > 0)
                break;
            return false;
        }
        const mpeg::Header header = mpeg::Header::FromBytes(bytes);
        const int64_t offset = reader.Position() - 4;
        if (offset >= audioEnd)
            break;
        // A header right where the previous frame ends continues the stream; any other (the
        // first one, one found by searching) is believed only when the next frame's header
        // follows it, or the file or a tag begins there: binary data rarely holds two in a row.
        const int length = MatchingFrameLength(header);
        const bool inStep = m_frameCount > 0 && offset == m_lastFrameEnd;
        if (length == 0 || (!inStep && !IsFollowedByStream(file, audioEnd, header, offset + length))) {
            // Not a frame. The search goes on one byte after the false header rather than a
            // frame length further, which could jump over the real next frame.
            ++rejectedRun;
            reader.Skip(-3);
            skip = 0;
            continue;
        }
        const int bitrate = mpeg::Bitrate(header.Version(), header.Layer(), header.BitrateIndex());
        if (m_frameCount == 0) {
            // The stream is what its first frame says; every later frame must agree with it.
            m_version = header.Version();
            m_layer = header.Layer();
            m_protection = header.Protection();
            m_sampleRateIndex = header.SampleRateIndex();
            m_sampleRate = mpeg::SampleRate(m_version, m_sampleRateIndex);
            m_channelMode = header.ChannelMode();
        }
        m_copyright = header.Copyright();
        m_original = header.Original();
        m_emphasis = header.Emphasis();
        if (found.empty() && fileSize > offset) {
            std::lock_guard<std::mutex> lock(m_tableLock);
            // Room for the rest of the file at this frame's size (within reason): constant
            // bitrate files fill the table without moving it.
            if (m_frames.empty())
                m_frames.reserve(std::min<size_t>(static_cast<size_t>((fileSize - offset) / length + 1) * 9 / 8,
                                                  kMaxReservedFrames));
        }
        found.push_back(offset);
        if (found.size() == kTableBatch)
            addFound();
        skip = length - 4;
        m_lastFrameEnd = offset + length;
        m_bitrateSum += bitrate;
        ++m_frameCount;
        rejectedRun = 0;
    }
    addFound();
    if (m_frameCount > 0) {
        m_scanFlags |= kFlagFramesCounted;
        m_averageBitrate = static_cast<int>(m_bitrateSum / m_frameCount);
    }
    m_fileName = BaseName(path);
    return true;
}

int64_t CMP3Info::FrameOffset(int64_t index) const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    if (m_frames.empty())
        return -1;
    if (index < 0)
        return m_frames.front();
    if (index >= static_cast<int64_t>(m_frames.size()))
        return m_frames.back();
    return m_frames[static_cast<size_t>(index)];
}

FrameTable CMP3Info::FrameOffsets(int64_t first, int64_t count) const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    const auto size = static_cast<int64_t>(m_frames.size());
    first = std::clamp<int64_t>(first, 0, size);
    const int64_t end = std::clamp<int64_t>(first + std::max<int64_t>(count, 0), first, size);
    return FrameTable(m_frames.begin() + first, m_frames.begin() + end);
}

size_t CMP3Info::FrameTableSize() const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    return m_frames.size();
}

FrameTable CMP3Info::TakeFrames() {
    std::lock_guard<std::mutex> lock(m_tableLock);
    return std::exchange(m_frames, {});
}

int64_t CMP3Info::FirstFrameOffset() const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    return m_frames.empty() ? 0 : m_frames.front();
}

int64_t CMP3Info::LastFrameOffset() const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    return m_frames.empty() ? 0 : m_frames.back();
}

int64_t CMP3Info::LastFrameEnd() const {
    std::lock_guard<std::mutex> lock(m_tableLock);
    return m_frames.empty() ? 0 : m_lastFrameEnd;
}
