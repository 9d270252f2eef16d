#include "playback/WAVDecoder.h"

#include "formats/WavParser.h"

#include <algorithm>
#include <cmath>

namespace {

// Source bytes read at most for one Read: a header with an absurd rate or frame size would
// otherwise ask for gigabytes to make one chunk of output.
constexpr int64_t kMaxReadBytes = int64_t{4} << 20;

}  // namespace

bool WAVDecoder::Open(const Fragment& fragment) {
    auto* source = dynamic_cast<WavParser*>(fragment.source);
    if (!source)
        return false;
    const AudioFileInfo& info = source->GetInfo();
    // The frame size comes from the channel count and width, not the header's block alignment.
    m_layout = PcmLayout{info.sampleRate, info.channels, info.bitsPerSample / 8,
                         source->IsFloat() && info.bitsPerSample == 32};
    if (m_layout.sampleRate <= 0 || m_layout.FrameBytes() <= 0)
        return false;
    m_source = source;
    m_fragment = fragment;
    m_currentPos = OffsetOf(fragment.start);
    m_endPos = OffsetOf(fragment.start + fragment.length);
    return m_currentPos >= 0;
}

void WAVDecoder::Reset() {
    ForgetFragment();
    m_source = nullptr;
}

int64_t WAVDecoder::OffsetOf(int64_t ms) const {
    const auto& info = m_source->GetInfo();
    const double frames = std::trunc(static_cast<double>(ms) / (1000.0 / m_layout.sampleRate));
    // Limited to the file's end, which no header can move.
    const double offset = static_cast<double>(info.dataOffset) + frames * m_layout.FrameBytes();
    return static_cast<int64_t>(std::min(offset, static_cast<double>(info.size)));
}

bool WAVDecoder::Read(StereoSample16* out, int64_t maxSamples, int64_t& produced) {
    produced = 0;
    if (!m_source || m_currentPos < 0 || m_currentPos >= m_endPos || !m_layout.IsConvertible())
        return false;
    const int64_t frameBytes = m_layout.FrameBytes();
    const double wanted = std::floor(static_cast<double>(maxSamples) * m_layout.sampleRate / kOutputSampleRate);
    const auto frames = static_cast<int64_t>(std::min(wanted, static_cast<double>(kMaxReadBytes / frameBytes)));
    const int64_t bytes = std::min(frames * frameBytes, m_endPos - m_currentPos);
    if (bytes <= 0)
        return false;
    m_buffer.resize(static_cast<size_t>(bytes));
    const size_t read = m_source->ReadAt(m_buffer.data(), m_buffer.size(),
                                         static_cast<uint64_t>(m_currentPos));
    if (read < 1)
        return false;
    m_currentPos += static_cast<int64_t>(read);
    produced = ConvertToOutput(m_buffer.data(), static_cast<int64_t>(read), m_layout, out, maxSamples);
    return produced > 0;
}
