/*
 * Turns captured chunks into 44100 Hz stereo 16-bit samples for the encoder, measures their length
 * and judges silence. Supported gates both format kinds, ReadSample decodes one sample of any
 * accepted width, and ConvertToCdStereo steps through the source frames, calling ReadSample for
 * the left and right channels.
 */
#include "recording/PcmConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Inclusive bound: a sample of magnitude 700 still counts as silent, 701 does not.
constexpr int kSilenceLimit = 700;

bool Supported(const PcmFormat& f) {
    if (f.sampleRate <= 0 || f.channels <= 0)
        return false;
    if (f.formatTag == 1)
        return f.bytesPerSample >= 1 && f.bytesPerSample <= 4;
    if (f.formatTag == 3)
        return f.bytesPerSample == 4 || f.bytesPerSample == 8;
    return false;
}

// One sample as signed 16-bit; little-endian source. Wider integers keep their top 16 bits, 8-bit
// samples are unsigned around 128.
int16_t ReadSample(const uint8_t* p, const PcmFormat& f) {
    if (f.formatTag == 3) {
        double v;
        if (f.bytesPerSample == 4) {
            float x;
            std::memcpy(&x, p, 4);
            v = x;
        } else {
            std::memcpy(&v, p, 8);
        }
        if (std::isnan(v))
            return 0;
        // Scaled by 32767 and truncated; louder than full scale is held at the limit.
        return static_cast<int16_t>(std::clamp(std::trunc(v * 32767.0), -32768.0, 32767.0));
    }
    // Example: byte 0 gives -32768, 128 gives 0 and 255 gives 32512.
    if (f.bytesPerSample == 1)
        return static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
    // For 24-bit samples, top points at bytes 1 and 2, so the lowest byte is dropped; for 16-bit
    // samples it is the sample itself.
    const uint8_t* top = p + f.bytesPerSample - 2;
    return static_cast<int16_t>(static_cast<uint16_t>(top[0] | (top[1] << 8)));
}

}  // namespace

bool ConvertToCdStereo(const uint8_t* data, size_t bytes, const PcmFormat& format,
                       std::vector<int16_t>& out) {
    out.clear();
    if (!data || bytes == 0 || !Supported(format))
        return false;
    const size_t frameBytes = static_cast<size_t>(format.bytesPerSample) * format.channels;
    const size_t frames = bytes / frameBytes;
    // Source frame of output frame i: trunc(i x rate / 44100), in integers so that long chunks
    // do not drift.
    const uint64_t rate = static_cast<uint64_t>(format.sampleRate);
    // Reserve estimate: 480 frames at 48000 Hz give (441 + 2) x 2 values, while the loop itself
    // yields 441 frames.
    out.reserve((frames * 44100 / rate + 2) * 2);
    for (uint64_t i = 0;; ++i) {
        // At 48000 Hz, i = 12 maps to k = 13, so source frame 12 is skipped; below 44100 Hz,
        // source frames repeat, as at 22050 Hz, where i = 0 and 1 both take frame 0.
        const uint64_t k = i * rate / 44100;
        if (k >= frames)
            break;
        const uint8_t* frame = data + k * frameBytes;
        int16_t left = ReadSample(frame, format);
        int16_t right = format.channels > 1 ? ReadSample(frame + format.bytesPerSample, format) : left;
        out.push_back(left);
        out.push_back(right);
    }
    return !out.empty();
}

int64_t ChunkDurationUs(size_t bytes, const PcmFormat& format) {
    int64_t perSecond = int64_t{format.sampleRate} * format.bytesPerSample * format.channels;
    if (perSecond <= 0)
        return 0;
    // Example: 1764 bytes of 44100 Hz stereo 16-bit (176400 bytes per second) give 10000 µs.
    return static_cast<int64_t>(bytes) * 1000000 / perSecond;
}

bool IsSilentChunk(const std::vector<int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(),
                       [](int16_t v) { return std::abs(static_cast<int>(v)) <= kSilenceLimit; });
}
