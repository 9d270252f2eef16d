/*
 * Opens a RIFF/WAVE file, finds its format and its data chunk, then answers time-based requests on
 * it: waveform peaks, the overall level range, raw reads and converted copies of a time range into
 * an output file. Open holds m_fileLock exclusively while ParseHeader fills m_info (data offset
 * and size, rate, width), which RangeFor, ForEachLevel and WriteRange all depend on; the readers
 * take the lock shared. The overview is built during Open, one column per 10 ms of duration, and
 * the level range is cached under its own lock and cleared on each Open.
 */
#include "formats/WavParser.h"

#include "formats/IProgressSink.h"
#include "formats/OutputFile.h"
#include "formats/WavSample.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The shortest canonical header: a 12-byte RIFF header, a 24-byte fmt chunk and an 8-byte data
// chunk header.
constexpr uint64_t kMinFileSize = 44;
// Upper bound on the frames read per block in WriteRange.
constexpr uint64_t kWriteBlockFrames = 100000;
// Keeps a copy block bounded whatever channel count or rate a header declares.
constexpr uint64_t kMaxBlockBytes = 4u << 20;
// ForEachLevel reads about this many bytes at a time, rounded down to whole frames.
constexpr uint64_t kScanChunkBytes = 1u << 20;
// Buffer size of the byte-by-byte "data" search in FindDataChunk.
constexpr size_t kDataSearchChunk = 64u << 10;
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The extensible format's sub-format for IEEE float samples.
constexpr uint8_t kFloatSubFormat[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

using u128 = unsigned __int128;

// Little-endian readers, the byte order of every RIFF field.
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The part after the last '/', or the whole path when there is none.
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

WavParser::WavParser() { m_info.formatKind = FormatKind::Wav; }

WavParser::~WavParser() { CloseLocked(); }

void WavParser::Close() {
    std::unique_lock lock(m_fileLock);
    CloseLocked();
}

void WavParser::CloseLocked() { m_file.Close(); }

// A negative result from the file becomes 0, so callers only ever see a short count.
size_t WavParser::Read(void* buffer, size_t length, uint64_t position) const {
    int64_t n = m_file.ReadAt(buffer, length, int64_t(position));
    return n > 0 ? size_t(n) : 0;
}

// Moves progress on by 100 first, whatever the outcome. All state of the previous file is cleared
// except the temporary flag set through SetTemporary, and every failure closes the file again so
// the readers' IsOpen checks see it closed.
bool WavParser::Open(const std::string& path, bool, IProgressSink* progress) {
    if (progress)
        progress->SetValue(progress->GetValue() + 100);
    std::unique_lock lock(m_fileLock);
    CloseLocked();
    uint8_t temporary = m_info.temporary;
    m_info = AudioFileInfo{};
    m_info.temporary = temporary;
    m_info.formatKind = FormatKind::Wav;
    m_overview.clear();
    m_float = false;
    {
        std::lock_guard levelLock(m_levelLock);
        m_levelLow = m_levelHigh = -1;
    }

    if (!m_file.Open(path))
        return false;
    const int64_t size = m_file.Size();
    if (size < 0) {
        CloseLocked();
        return false;
    }
    m_info.size = uint64_t(size);
    m_info.path = path;
    m_info.name = FileName(path);

    PeakTable overview;
    // The overview asks for duration / 10 columns over the whole data, e.g. 5000 ms gives 500
    // columns of 10 ms; an empty data chunk gives an empty range, which PeaksLocked rejects, so
    // such a file does not open.
    if (!ParseHeader() || !PeaksLocked(0, m_info.duration, overview, m_info.duration / 10)) {
        CloseLocked();
        return false;
    }
    m_overview = std::move(overview);
    return true;
}

bool WavParser::ParseHeader() {
    if (m_info.size < kMinFileSize)
        return false;
    // The RIFF header, the "fmt " chunk header and the 16 fields every fmt chunk has.
    uint8_t h[36];
    if (Read(h, sizeof h, 0) != sizeof h)
        return false;
    if (std::memcmp(h, "RIFF", 4) || std::memcmp(h + 8, "WAVE", 4) || std::memcmp(h + 12, "fmt ", 4))
        return false;
    m_info.fmtSize = Get32(h + 16);
    uint16_t tag = Get16(h + 20);
    m_info.formatTag = int16_t(tag);
    m_info.channels = Get16(h + 22);
    uint32_t rate = Get32(h + 24);
    m_info.bytesPerSecond = Get32(h + 28);
    m_info.blockAlign = int16_t(Get16(h + 32));
    // Zero values are refused because they are divisors below; a rate above INT32_MAX would not
    // fit sampleRate.
    if (m_info.channels == 0 || rate == 0 || rate > uint32_t(INT32_MAX) || m_info.bytesPerSecond == 0)
        return false;
    m_info.sampleRate = int32_t(rate);

    // The width comes from the byte rate, not from the bits-per-sample field, which writers get
    // wrong more often.
    uint64_t bits = uint64_t(m_info.bytesPerSecond) * 8 / (uint64_t(m_info.channels) * rate);
    // Example: 44100 Hz stereo at 176400 bytes per second gives 176400 × 8 / 88200 = 16 bits;
    // anything but 8, 16, 24 or 32 is refused.
    if (bits < 8 || bits > 32 || bits % 8 != 0)
        return false;
    m_info.bitsPerSample = uint16_t(bits);

    if (tag == kTagFloat) {
        m_float = true;
    } else if (tag == kTagExtensible) {
        uint8_t subFormat[16];
        // The extensible sub-format sits 24 bytes into the fmt body, at file offset 44, and exists
        // only when the body has at least 40 bytes; any other sub-format is read as integer PCM.
        m_float = m_info.fmtSize >= 40 && Read(subFormat, 16, 44) == 16 &&
                  !std::memcmp(subFormat, kFloatSubFormat, 16);
    } else if (tag != kTagPcm) {
        return false;  // compressed data would be read as noise
    }
    // Float samples are read only at 32 bits.
    if (m_float && bits != 32)
        return false;

    // The next chunk starts after the fmt body: 20 bytes of RIFF and fmt chunk headers plus the
    // body's declared size.
    if (!FindDataChunk(20 + uint64_t(m_info.fmtSize)))
        return false;
    // Example: 176400 data bytes at 176400 bytes per second give 1000 ms; the header's byte rate
    // is used, not frame size times rate.
    uint64_t duration = uint64_t(m_info.dataSize) * 1000 / m_info.bytesPerSecond;
    if (duration > UINT32_MAX)
        return false;
    m_info.duration = uint32_t(duration);
    return true;
}

// The chunks are followed by their sizes first, so that the letters "data" inside another chunk
// (a comment in a LIST chunk, say) are never taken for the data chunk. Where they do not lead to
// it, every byte position from `from` on is tested for the "data" identifier, so that chunks with
// damaged sizes between "fmt " and "data" are still passed over.
bool WavParser::FindDataChunk(uint64_t from) {
    if (WalkToDataChunk(from))
        return true;
    std::vector<uint8_t> buffer(kDataSearchChunk);
    uint64_t position = from;
    for (;;) {
        size_t n = Read(buffer.data(), buffer.size(), position);
        // Only positions whose identifier and 4-byte size both lie inside the buffer are tested.
        for (size_t i = 0; i + 8 <= n; ++i) {
            if (std::memcmp(buffer.data() + i, "data", 4) == 0) {
                UseDataChunk(position + i, Get32(buffer.data() + i + 4));
                return true;
            }
        }
        // A short read means the end of the file was reached with no match.
        if (n < buffer.size())
            return false;
        // The 7 bytes that could not be tested start the next block, so no position is skipped or
        // tested twice.
        position += n - 7;  // an identifier and size may straddle the chunk boundary
    }
}

bool WavParser::WalkToDataChunk(uint64_t from) {
    uint64_t position = from;
    uint8_t header[8];
    // The walk stops when no full chunk header fits before the end of the file, which is where a
    // size beyond the file leads.
    while (position + 8 <= m_info.size && Read(header, 8, position) == 8) {
        // An identifier must be four printable ASCII bytes; anything else means the sizes went
        // astray, and FindDataChunk falls back to its byte search.
        if (!std::all_of(header, header + 4, [](uint8_t c) { return c >= 0x20 && c <= 0x7E; }))
            return false;
        if (std::memcmp(header, "data", 4) == 0) {
            UseDataChunk(position, Get32(header + 4));
            return true;
        }
        const uint64_t size = Get32(header + 4);
        position += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    return false;
}

void WavParser::UseDataChunk(uint64_t idPosition, uint32_t sizeField) {
    m_info.dataOffset = idPosition + 8;
    // A chunk that claims more than the file holds ends at the end of the file.
    const uint64_t available = m_info.size > m_info.dataOffset ? m_info.size - m_info.dataOffset : 0;
    // Example: in a 1000-byte file with the identifier at 36, the data starts at 44 and a size
    // field of 0xFFFFFFFF is cut to 956.
    m_info.dataSize = uint32_t(std::min<uint64_t>(sizeField, available));
}

std::optional<WavParser::ByteRange> WavParser::RangeFor(int64_t startMs, int64_t lengthMs) const {
    if (!m_file.IsOpen() || startMs < 0 || lengthMs < 0)
        return std::nullopt;
    const uint64_t frameSize = FrameSize();
    const u128 rate = u128(uint32_t(m_info.sampleRate));
    // 128-bit arithmetic keeps milliseconds × rate from overflowing; 1000 ms at 44100 Hz is frame
    // 44100, 176400 bytes past dataOffset for 4-byte stereo 16-bit frames.
    const u128 firstFrame = u128(uint64_t(startMs)) * rate / 1000;
    const u128 frames = u128(uint64_t(lengthMs)) * rate / 1000;
    const uint64_t dataEnd = m_info.dataOffset + m_info.dataSize;
    const u128 first = u128(m_info.dataOffset) + firstFrame * frameSize;
    // A start exactly at the end of the data still yields a range, of length 0.
    if (first > dataEnd)
        return std::nullopt;
    // What is left is rounded down to whole frames, so a trailing partial frame never enters a
    // range.
    const uint64_t available = (dataEnd - uint64_t(first)) / frameSize * frameSize;
    const u128 wanted = frames * frameSize;
    return ByteRange{uint64_t(first), wanted < available ? uint64_t(wanted) : available};
}

template <typename Visit>
bool WavParser::ForEachLevel(const ByteRange& range, Visit&& visit) {
    const uint64_t frameSize = FrameSize();
    const int width = BytesPerSample();
    // At least one frame per read, even when one frame is larger than kScanChunkBytes.
    const uint64_t chunk = std::max<uint64_t>(1, kScanChunkBytes / frameSize) * frameSize;
    std::vector<uint8_t> buffer(size_t(std::min(chunk, range.length)));
    uint64_t done = 0;
    while (done < range.length) {
        size_t want = size_t(std::min<uint64_t>(buffer.size(), range.length - done));
        // A short read is cut to whole frames; one returning less than a frame ends the walk with
        // false.
        size_t got = Read(buffer.data(), want, range.first + done) / frameSize * frameSize;
        if (got == 0)
            return false;
        // Only the first sample of each frame is measured.
        for (size_t p = 0; p < got; p += frameSize)
            visit(done + p, wavsample::Level(buffer.data() + p, width, m_float));
        done += got;
    }
    return true;
}

bool WavParser::GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out,
                         int64_t pointCount, double) {
    std::shared_lock lock(m_fileLock);
    return PeaksLocked(startMs, endMs, out, pointCount);
}

bool WavParser::PeaksLocked(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out,
                            int64_t pointCount) {
    if (endMs < startMs)
        return false;
    auto range = RangeFor(startMs, endMs - startMs);
    if (!range || range->length == 0 || pointCount < 0)
        return false;
    // Zero columns over a valid range succeed without reading.
    if (pointCount == 0)
        return true;
    // Columns split the range's bytes evenly; a frame that crosses a column boundary opens the next
    // column, so a range with fewer frames than columns yields fewer columns.
    const double bytesPerColumn = double(range->length) / double(pointCount);
    const size_t before = out.size();
    int64_t counter = 1;
    int64_t emitted = 0;
    bool started = false;
    uint8_t low = 128, high = 128;
    // Example: 4000 bytes in 10 columns give 400 bytes each; the frame at position 400 closes
    // column one and starts column two with its own level.
    bool ok = ForEachLevel(*range, [&](uint64_t position, uint8_t level) {
        if (!started) {
            low = high = level;
            started = true;
        } else if (double(position) >= double(counter) * bytesPerColumn) {
            out.push_back(PeakEntry{low, high});
            ++emitted;
            ++counter;
            low = high = level;
        }
        low = std::min(low, level);
        high = std::max(high, level);
    });
    // On a failed read the columns this call appended are removed, leaving out as it was.
    if (!ok) {
        out.resize(before);
        return false;
    }
    // The column still open when the range runs out is appended last.
    if (emitted < pointCount)
        out.push_back(PeakEntry{low, high});
    return true;
}

size_t WavParser::ReadAt(void* buffer, size_t length, uint64_t position) {
    std::shared_lock lock(m_fileLock);
    if (!m_file.IsOpen())
        return 0;
    return Read(buffer, length, position);
}

std::pair<int32_t, int32_t> WavParser::LevelRange() {
    std::shared_lock lock(m_fileLock);
    std::lock_guard levelLock(m_levelLock);
    // Measured at most once per Open; an empty data chunk or a failed read leaves -1, -1, so the
    // next call tries again. m_fileLock is always taken before m_levelLock.
    if (m_levelLow == -1 && m_levelHigh == -1 && m_file.IsOpen()) {
        // The data chunk cut to whole frames.
        ByteRange all{m_info.dataOffset, m_info.dataSize / FrameSize() * FrameSize()};
        int32_t low = 255, high = 0;
        bool ok = all.length > 0 && ForEachLevel(all, [&](uint64_t, uint8_t level) {
                      low = std::min<int32_t>(low, level);
                      high = std::max<int32_t>(high, level);
                  });
        if (ok) {
            m_levelLow = low;
            m_levelHigh = high;
        }
    }
    return {m_levelLow, m_levelHigh};
}

bool WavParser::WriteRange(int64_t startMs, int64_t lengthMs, OutputFile& out,
                           const AudioFileInfo& target, IProgressSink* progress) {
    std::shared_lock lock(m_fileLock);
    if (!m_file.IsOpen() || !out.IsOpen())
        return false;
    auto range = RangeFor(startMs, lengthMs);
    if (!range)
        return false;
    // Only integer PCM of 1 to 4 bytes, with channels and a positive rate, is written.
    const int targetWidth = target.bitsPerSample / 8;
    if (target.bitsPerSample % 8 != 0 || targetWidth < 1 || targetWidth > 4 || target.channels == 0 ||
        target.sampleRate <= 0)
        return false;

    const int width = BytesPerSample();
    const uint32_t channels = m_info.channels;
    const uint32_t targetChannels = target.channels;
    const uint64_t frameSize = FrameSize();
    const uint64_t targetFrameSize = uint64_t(targetChannels) * uint64_t(targetWidth);
    const uint64_t rate = uint32_t(m_info.sampleRate);
    const uint64_t targetRate = uint32_t(target.sampleRate);
    // Integer samples at the same rate, channel count and width are copied byte for byte.
    const bool sameFormat = !m_float && rate == targetRate && channels == targetChannels &&
                            width == targetWidth;

    const uint64_t totalFrames = range->length / frameSize;
    // Output frame k takes source frame k x rate / target rate, counted from the range start, so
    // that block boundaries add no drift; the source frame advances by whole and fractional steps.
    const u128 totalOut = (u128(totalFrames) * targetRate + rate - 1) / rate;
    // Example: 44100 to 22050 Hz gives steps 2 and 0, taking every second frame; 22050 to 44100
    // gives 0 and 22050, using each frame twice; 48000 to 44100 gives 1 and 3900, skipping one
    // extra frame about every 11 outputs.
    const uint64_t wholeStep = rate / targetRate;
    const uint64_t fractionStep = rate % targetRate;
    // Example: 4-byte frames give 1048576, clamped to 100000; a frame over 4 MiB is read one at a
    // time.
    const uint64_t blockFrames = std::clamp<uint64_t>(kMaxBlockBytes / frameSize, 1, kWriteBlockFrames);
    // Whole output frames, about 4 MiB, flushed when full and at the end of each block.
    const uint64_t outCapacity = std::max<uint64_t>(1, kMaxBlockBytes / targetFrameSize) * targetFrameSize;

    std::vector<uint8_t> in(size_t(blockFrames * frameSize));
    std::vector<uint8_t> converted(static_cast<size_t>(outCapacity));
    u128 produced = 0;
    // source counts frames from the range start across blocks; source - done indexes the current
    // block.
    uint64_t source = 0;
    uint64_t fraction = 0;
    uint64_t done = 0;
    while (done < totalFrames) {
        uint64_t want = std::min(blockFrames, totalFrames - done);
        // A short read is used as far as it goes; less than a frame ends the loop and the call
        // returns false.
        uint64_t got = Read(in.data(), size_t(want * frameSize), range->first + done * frameSize) / frameSize;
        if (got == 0)
            break;
        if (sameFormat) {
            if (!out.Write(in.data(), size_t(got * frameSize)))
                return false;
        } else {
            const uint64_t blockEnd = done + got;
            size_t used = 0;
            // A source index past the block end waits for the next block; output stops at
            // totalOut.
            for (; produced < totalOut && source < blockEnd; ++produced) {
                const uint8_t* frame = in.data() + (source - done) * frameSize;
                uint8_t* to = converted.data() + used;
                for (uint32_t c = 0; c < targetChannels; ++c) {
                    // A mono source feeds both channels of a stereo output; channels the source
                    // lacks otherwise stay silent.
                    int32_t value = 0;
                    if (c < channels)
                        value = wavsample::ToInt32(frame + c * width, width, m_float);
                    else if (c == 1 && channels == 1)
                        value = wavsample::ToInt32(frame, width, m_float);
                    // Widths convert through the left-justified 32-bit value, e.g. 16-bit to 8-bit
                    // keeps the top byte; source channels beyond the target's are dropped.
                    wavsample::FromInt32(to + c * targetWidth, value, targetWidth);
                }
                used += targetFrameSize;
                if (used == converted.size()) {
                    if (!out.Write(converted.data(), used))
                        return false;
                    used = 0;
                }
                source += wholeStep;
                fraction += fractionStep;
                // The fraction carries the remainder of rate / targetRate; once it reaches a whole
                // target step the source moves one frame further.
                if (fraction >= targetRate) {
                    fraction -= targetRate;
                    ++source;
                }
            }
            if (used > 0 && !out.Write(converted.data(), used))
                return false;
        }
        done += got;
        // Keeps the hundreds of the progress value and sets the rest to this range's percent: 300
        // at half done becomes 350, and 400 when finished.
        if (progress)
            progress->SetValue(progress->GetValue() / 100 * 100 + int64_t(done * 100 / totalFrames));
    }
    // An empty range writes nothing and succeeds; a read that stopped early gives false.
    return done == totalFrames;
}
