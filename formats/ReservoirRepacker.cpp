#include "formats/ReservoirRepacker.h"

#include "editing/Mp3FrameGain.h"
#include "formats/FrameSideInfo.h"
#include "formats/IProgressSink.h"
#include "formats/Mp3Controller.h"
#include "formats/MpegTables.h"
#include "formats/OutputFile.h"

#include <algorithm>
#include <deque>

namespace {

constexpr int64_t kReadChunk = 1 << 18;
constexpr size_t kWriteChunk = 1 << 20;
constexpr int64_t kTrailingBytes = 4;
constexpr size_t kKeptSourceData = 1 << 14;  // source audio data kept behind the current frame

// Reads the source's bytes a chunk at a time; a returned pointer lasts until the next call.
class ChunkReader {
public:
    explicit ChunkReader(Mp3Controller& source) : m_source(source) {}
    const uint8_t* Bytes(int64_t at, int64_t length) {
        if (at < m_start || at + length > m_start + m_size) {
            m_buffer.resize(static_cast<size_t>(std::max(length, kReadChunk)));
            const int64_t got = m_source.ReadBytes(m_buffer.data(), m_buffer.size(), at);
            if (got < length)
                return nullptr;
            m_start = at;
            m_size = got;
        }
        return m_buffer.data() + (at - m_start);
    }

private:
    Mp3Controller& m_source;
    std::vector<uint8_t> m_buffer;
    int64_t m_start = 0;
    int64_t m_size = 0;
};

// One frame of the source: header, CRC and side information, then its own audio data area.
struct SourceFrame {
    std::vector<uint8_t> head;
    std::vector<uint8_t> area;
    FrameReservoir reservoir;
    int64_t distance = 0;  // bytes to the next frame in the source
};

bool ReadSourceFrame(Mp3Controller& source, ChunkReader& reader, int64_t index, SourceFrame& frame) {
    const int64_t at = source.FrameOffset(index);
    const int64_t next = index + 1 < static_cast<int64_t>(source.FrameCount()) ? source.FrameOffset(index + 1)
                                                                               : source.Scanner().LastFrameEnd();
    frame.distance = next - at;
    const uint8_t* bytes = frame.distance > 0 ? reader.Bytes(at, frame.distance) : nullptr;
    if (!bytes)
        return false;
    const auto reservoir = ReadFrameReservoir(bytes, static_cast<size_t>(frame.distance));
    if (!reservoir || reservoir->dataStart + reservoir->mainDataSize > frame.distance)
        return false;
    frame.reservoir = *reservoir;
    frame.head.assign(bytes, bytes + reservoir->dataStart);
    frame.area.assign(bytes + reservoir->dataStart, bytes + reservoir->dataStart + reservoir->mainDataSize);
    return true;
}

// A repacked frame waiting for the data of later frames to fill its free space.
struct PendingFrame {
    std::vector<uint8_t> head;
    int64_t areaStart = 0;  // in the output's stream of audio data
    int area = 0;
    int64_t index = 0;      // the source frame
    bool sourceSize = false;  // as long as the source frame (and what follows it there)
};

class Repacker {
public:
    // Without an output, the run is only planned: nothing is written.
    Repacker(Mp3Controller& source, OutputFile* out) : m_source(source), m_reader(source), m_out(out) {}

    RepackedRun Run(int64_t first, int64_t end, bool quickReturn, IProgressSink* progress);

private:
    // Puts the audio data areas of the frames before `first` in front of the source stream, as
    // far back as a frame can reach.
    bool GatherBefore(int64_t first, int maxBegin);
    // The bitrate index and padding the frame is written at; index -1 when none holds its data.
    struct Choice {
        int index = -1;
        int padding = 0;
    };
    Choice ChooseBitrate(const SourceFrame& frame, int need, int nextBegin, bool quickReturn) const;
    // Writes the pending frames whose free space nothing can fill any more (all with `all`).
    void Flush(bool all);
    void WriteOut();

    Mp3Controller& m_source;
    ChunkReader m_reader;
    OutputFile* m_out;
    RepackedRun m_run;
    std::vector<uint8_t> m_sourceData;  // the source's audio data stream from m_sourceBase
    int64_t m_sourceBase = 0;
    std::vector<uint8_t> m_outData;     // the output's audio data stream from m_outBase
    int64_t m_outBase = 0;
    int64_t m_outEnd = 0;               // end of the output frames' data areas
    int64_t m_packed = 0;               // end of the audio data packed into them
    std::deque<PendingFrame> m_pending;
    std::vector<uint8_t> m_writeBuffer;
    bool m_lastSpanMerges = false;
};

bool Repacker::GatherBefore(int64_t first, int maxBegin) {
    std::vector<std::vector<uint8_t>> areas;
    int64_t gathered = 0;
    for (int64_t i = first - 1; i >= 0 && gathered < maxBegin; --i) {
        SourceFrame frame;
        if (!ReadSourceFrame(m_source, m_reader, i, frame))
            return false;
        gathered += static_cast<int64_t>(frame.area.size());
        areas.push_back(std::move(frame.area));
    }
    for (auto it = areas.rbegin(); it != areas.rend(); ++it)
        m_sourceData.insert(m_sourceData.end(), it->begin(), it->end());
    m_sourceBase = -gathered;
    return true;
}

Repacker::Choice Repacker::ChooseBitrate(const SourceFrame& frame, int need, int nextBegin, bool quickReturn) const {
    const mpeg::Header header = mpeg::Header::FromBytes(frame.head.data());
    const int version = header.Version();
    const int rate = mpeg::SampleRate(version, header.SampleRateIndex());
    const int own = header.BitrateIndex();
    if (own == 0)
        return {};  // free format: no other bitrate to go to
    // The frame's own bitrate first, with its padding slot used (a byte more for the frames after
    // it, where the source left it empty), then the larger ones.
    Choice fits;
    for (int index = own; index < 15; ++index) {
        const Choice choice{index, index == own ? 1 : 0};
        const int area = mpeg::FrameLength(version, 3, mpeg::Bitrate(version, 3, index), rate, choice.padding) -
                         frame.reservoir.dataStart;
        if (area < need)
            continue;
        if (fits.index < 0)
            fits = choice;
        if (!quickReturn || nextBegin < 0 || area - need >= nextBegin)
            return choice;
    }
    return fits;
}

void Repacker::Flush(bool all) {
    while (!m_pending.empty() && (all || m_pending.front().areaStart + m_pending.front().area <= m_packed)) {
        const PendingFrame& frame = m_pending.front();
        m_writeBuffer.insert(m_writeBuffer.end(), frame.head.begin(), frame.head.end());
        const auto from = m_outData.begin() + (frame.areaStart - m_outBase);
        m_writeBuffer.insert(m_writeBuffer.end(), from, from + frame.area);
        const uint64_t size = frame.head.size() + static_cast<uint64_t>(frame.area);
        if (frame.sourceSize && m_lastSpanMerges && !m_run.spans.empty() &&
            m_run.spans.back().firstFrame + m_run.spans.back().frames == frame.index) {
            ++m_run.spans.back().frames;
            m_run.spans.back().bytes += size;
        } else {
            m_run.spans.push_back({&m_source, frame.index, 1, size});
            m_lastSpanMerges = frame.sourceSize;
        }
        m_pending.pop_front();
    }
    const int64_t keepFrom = m_pending.empty() ? m_outEnd : m_pending.front().areaStart;
    m_outData.erase(m_outData.begin(), m_outData.begin() + (keepFrom - m_outBase));
    m_outBase = keepFrom;
    if (m_writeBuffer.size() >= kWriteChunk)
        WriteOut();
}

void Repacker::WriteOut() {
    if (m_out)
        m_out->Write(m_writeBuffer.data(), m_writeBuffer.size());
    m_writeBuffer.clear();
}

RepackedRun Repacker::Run(int64_t first, int64_t end, bool quickReturn, IProgressSink* progress) {
    m_run.resume = end;
    SourceFrame frame;
    if (first >= end || !ReadSourceFrame(m_source, m_reader, first, frame))
        return m_run;
    const int maxBegin = MaxMainDataBegin(frame.head.data());
    if (!GatherBefore(first, maxBegin))
        return m_run;
    const int64_t base = progress ? progress->GetValue() / 100 * 100 : 0;
    for (int64_t k = first; k < end; ++k) {
        if (k > first && !ReadSourceFrame(m_source, m_reader, k, frame))
            return m_run;
        const int64_t areaStart = m_sourceBase + static_cast<int64_t>(m_sourceData.size());
        m_sourceData.insert(m_sourceData.end(), frame.area.begin(), frame.area.end());
        const int begin = frame.reservoir.mainDataBegin;
        const int64_t dataStart = areaStart - begin;

        if (m_outEnd - m_packed >= begin && dataStart >= m_sourceBase) {
            // The source's bytes before this frame fit in behind what is packed: from here on the
            // output's stream of audio data is the source's.
            const auto from = m_sourceData.begin() + (dataStart - m_sourceBase);
            std::copy(from, from + begin, m_outData.end() - begin);
            m_run.resume = k;
            break;
        }

        // Where the frame's data goes: right behind the data before it, as far back as it can reach.
        const int64_t packAt = std::max(m_packed, m_outEnd - maxBegin);
        const int64_t length = std::min<int64_t>((frame.reservoir.mainDataBits + 7) / 8,
                                                 areaStart + static_cast<int64_t>(frame.area.size()) - dataStart);
        const int need = static_cast<int>(packAt + length - m_outEnd);
        int nextBegin = -1;
        if (quickReturn && k + 1 < end) {
            const auto next = m_source.Reservoir(k + 1);
            nextBegin = next ? next->mainDataBegin : -1;
        }
        const Choice choice = ChooseBitrate(frame, need, nextBegin, quickReturn);
        if (choice.index < 0) {
            // Only a carrier frame can hold what this frame takes from before it.
            Flush(true);
            WriteOut();
            if (m_out) {
                const uint64_t before = m_out->Position();
                if (!m_source.WriteCarrierFrame(k, begin, *m_out))
                    return m_run;
                m_run.spans.push_back({&m_source, k, 1, m_out->Position() - before});
            }
            m_run.carrierAt = k;
            m_run.resume = k;
            m_lastSpanMerges = false;
            break;
        }

        PendingFrame written;
        written.head = frame.head;
        const mpeg::Header header = mpeg::Header::FromBytes(frame.head.data());
        written.head[2] = static_cast<uint8_t>(choice.index << 4 | choice.padding << 1 | (written.head[2] & 0x0D));
        m_run.grew = m_run.grew || choice.index != header.BitrateIndex();
        SetMainDataBegin(written.head.data(), static_cast<int>(m_outEnd - packAt));
        if (header.Protection() == 0) {
            const uint16_t crc = Mp3FrameCrc(written.head.data());
            written.head[4] = static_cast<uint8_t>(crc >> 8);
            written.head[5] = static_cast<uint8_t>(crc);
        }
        const mpeg::Header out = mpeg::Header::FromBytes(written.head.data());
        const int version = out.Version();
        written.area = mpeg::FrameLength(version, 3, mpeg::Bitrate(version, 3, choice.index),
                                         mpeg::SampleRate(version, out.SampleRateIndex()), out.Padding()) -
                       frame.reservoir.dataStart;
        written.areaStart = m_outEnd;
        written.index = k;
        written.sourceSize = frame.reservoir.dataStart + written.area == frame.distance;
        m_outData.resize(static_cast<size_t>(m_outEnd + written.area - m_outBase), 0);
        // Bytes before the start of the file (a first frame that reaches back past it) stay zero.
        // The bytes that follow the data in the source go along as far as there is room: a decoder
        // may read a little past a frame's data, and must find there what it found in the source.
        // The next frame's data overwrites them where it is packed right behind.
        const int64_t from = std::max(dataStart, m_sourceBase);
        const int64_t to = std::min({dataStart + length + kTrailingBytes, m_sourceBase + static_cast<int64_t>(m_sourceData.size()),
                                     dataStart + (m_outBase + static_cast<int64_t>(m_outData.size()) - packAt)});
        if (from < to)
            std::copy(m_sourceData.begin() + (from - m_sourceBase), m_sourceData.begin() + (to - m_sourceBase),
                      m_outData.begin() + (packAt + (from - dataStart) - m_outBase));
        m_pending.push_back(std::move(written));
        m_outEnd += m_pending.back().area;
        m_packed = packAt + length;
        Flush(false);

        if (m_sourceData.size() > 4 * kKeptSourceData) {
            const size_t drop = m_sourceData.size() - kKeptSourceData;
            m_sourceData.erase(m_sourceData.begin(), m_sourceData.begin() + static_cast<std::ptrdiff_t>(drop));
            m_sourceBase += static_cast<int64_t>(drop);
        }
        if (progress && (k - first) % 1024 == 1023)
            progress->SetValue(base + (k - first) * 100 / (end - first));
    }
    Flush(true);
    WriteOut();
    m_run.ok = !m_out || !m_out->Failed();
    return m_run;
}

}  // namespace

RepackedRun WriteRepacked(Mp3Controller& source, int64_t first, int64_t end, bool quickReturn,
                          OutputFile& out, IProgressSink* progress) {
    return Repacker(source, &out).Run(first, end, quickReturn, progress);
}

RepackedRun PlanRepacked(Mp3Controller& source, int64_t first, int64_t end, bool quickReturn) {
    return Repacker(source, nullptr).Run(first, end, quickReturn, nullptr);
}
