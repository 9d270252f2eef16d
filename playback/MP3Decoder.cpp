/*
 * Plays a fragment of an MP3 source by feeding the mpg123 library the bytes of whole frames and
 * converting its stereo output to the player's format. Positions are frame indices: Open turns the
 * fragment's milliseconds into a current and an end frame through msPerFrame, and each Read
 * decodes the next run of frames and advances the current one.
 */
#include "playback/MP3Decoder.h"

#include "formats/IPromptSink.h"
#include "formats/Mp3Controller.h"
#include "playback/SampleConversion.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <cmath>

namespace {

// Forced stereo output, no messages from the library.
constexpr long kPlaybackFlags = MPG123_FORCE_STEREO | MPG123_QUIET;
// Room for this many frames beyond those fed, for output the library held back earlier.
constexpr int64_t kSpareFrames = 100;

}  // namespace

MP3Decoder::MP3Decoder(IPromptSink* prompt) : m_mpg123(kPlaybackFlags) {
    // When the library cannot be set up, the error is shown if a prompt sink was given, and every
    // later Read returns false.
    if (!m_mpg123.IsValid() && prompt)
        prompt->ShowError(Tr("Unable to initialize the decoder."));
}

Mp3Controller* MP3Decoder::Source() const {
    return dynamic_cast<Mp3Controller*>(m_fragment.source);
}

bool MP3Decoder::Open(const Fragment& fragment) {
    auto* source = dynamic_cast<Mp3Controller*>(fragment.source);
    if (!source)
        return false;
    const double msPerFrame = source->GetInfo().msPerFrame;
    // A source without a frame duration cannot be addressed by time.
    if (!(msPerFrame > 0.0))
        return false;
    m_fragment = fragment;
    // Frame indices are truncated: 1000 ms at 26.122 ms per frame is frame 38.
    m_currentPos = static_cast<int64_t>(static_cast<double>(fragment.start) / msPerFrame);
    m_endPos = static_cast<int64_t>(static_cast<double>(fragment.start + fragment.length) / msPerFrame);
    return true;
}

void MP3Decoder::Reset() { ForgetFragment(); }

bool MP3Decoder::Read(StereoSample16* out, int64_t maxSamples, int64_t& produced) {
    produced = 0;
    Mp3Controller* source = Source();
    if (!source || !m_mpg123.IsValid() || m_currentPos < 0 || m_currentPos >= m_endPos)
        return false;
    const AudioFileInfo& info = source->GetInfo();
    const double msPerFrame = info.msPerFrame;
    if (!(msPerFrame > 0.0) || info.sampleRate <= 0)
        return false;

    // maxSamples becomes milliseconds at the output rate: 44100 samples is 1000 ms, or 38 frames
    // at 26.122 ms each.
    int64_t frames = static_cast<int64_t>(
        static_cast<double>(maxSamples * 1000 / kOutputSampleRate) / msPerFrame);
    frames = std::min(frames, m_endPos - m_currentPos);
    if (frames <= 0)
        return false;

    const int64_t from = source->FrameOffset(m_currentPos);
    // A run reaching the last frame takes the bytes up to the end of the file.
    const int64_t to = m_currentPos + frames >= static_cast<int64_t>(source->FrameCount())
                           ? static_cast<int64_t>(info.size)
                           : source->FrameOffset(m_currentPos + frames);
    if (from < 0 || to < 0 || to <= from)
        return false;
    m_input.resize(static_cast<size_t>(to - from));
    const int64_t read = source->ReadBytes(m_input.data(), m_input.size(), from);
    if (read <= 0)
        return false;
    // The position moves on before decoding, so frames that fail to decode are not read again.
    m_currentPos += frames;

    // Four bytes per stereo 16-bit sample, with room for kSpareFrames more frames: 38 frames at
    // 26.122 ms and 44100 Hz give about 158971 samples.
    const auto outputFrames = static_cast<int64_t>(
        static_cast<double>(frames + kSpareFrames) * msPerFrame / 1000.0 * info.sampleRate);
    m_decoded.resize(static_cast<size_t>(4 * outputFrames));
    const size_t decoded = m_mpg123.DecodeAll(m_input.data(), static_cast<size_t>(read),
                                              m_decoded.data(), m_decoded.size());
    if (decoded == 0)
        return false;
    const PcmLayout layout{info.sampleRate, 2, 2, false};
    produced = ConvertToOutput(m_decoded.data(), static_cast<int64_t>(decoded), layout, out,
                               maxSamples);
    return produced > 0;
}
