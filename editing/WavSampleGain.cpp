/*
 * Scales WAV sample data in place. ScaleWavSamples takes one ramp factor per frame and gives it to
 * each channel's sample. ScaleSample reads the sample as little-endian bytes by width, scales it,
 * truncates toward zero, clamps it and writes it back in the same width.
 */
#include "editing/WavSampleGain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Integer samples are limited symmetrically (the most negative code is never produced), so a
// gain of 1.0 maps -32768 to -32767.
int64_t ScaleInteger(int64_t value, double factor, int64_t limit) {
    // Truncation is toward zero: 1001 × 0.5 gives 500, and -1001 × 0.5 gives -500.
    const double scaled = std::trunc(static_cast<double>(value) * factor);
    return static_cast<int64_t>(std::clamp(scaled, -static_cast<double>(limit), static_cast<double>(limit)));
}

void ScaleSample(uint8_t* p, const WavSampleLayout& layout, double g) {
    switch (layout.bytesPerSample) {
    case 1: {
        // Scaled about 127. A byte of 227 at gain 0.5 becomes 100 × 0.5 + 127 = 177.
        const double v = std::trunc((p[0] - 127) * g + 127);
        p[0] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
        break;
    }
    case 2: {
        const int16_t s = static_cast<int16_t>(p[0] | (p[1] << 8));
        const auto v = static_cast<int16_t>(ScaleInteger(s, g, 32767));
        p[0] = static_cast<uint8_t>(v & 0xFF);
        p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        break;
    }
    case 3: {
        // The 24-bit sample sits in the top three bytes of an int32, so its sign lands in bit 31
        // and the 32-bit limit applies. Bytes 00 00 80 at gain 1.0 clamp to 0x80000001 and write
        // back as 00 00 80.
        const auto s = static_cast<int32_t>((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) |
                                            (uint32_t(p[2]) << 24));
        const auto v = static_cast<uint32_t>(ScaleInteger(s, g, 2147483647));
        p[0] = static_cast<uint8_t>(v >> 8);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 24);
        break;
    }
    case 4: {
        if (layout.isFloat) {
            float x;
            std::memcpy(&x, p, 4);
            // Float samples are clamped to the range -1 to 1.
            x = std::clamp(static_cast<float>(x * g), -1.0f, 1.0f);
            std::memcpy(p, &x, 4);
        } else {
            int32_t s;
            std::memcpy(&s, p, 4);
            const auto v = static_cast<int32_t>(ScaleInteger(s, g, 2147483647));
            std::memcpy(p, &v, 4);
        }
        break;
    }
    // Any other width is left unchanged.
    default:
        break;
    }
}

}  // namespace

void ScaleWavSamples(uint8_t* data, size_t size, const WavSampleLayout& layout,
                     const GainRamp& ramp, int64_t firstFrame, int64_t totalFrames) {
    const size_t frameBytes = static_cast<size_t>(layout.FrameBytes());
    if (frameBytes == 0)
        return;
    const size_t frames = size / frameBytes;
    for (size_t n = 0; n < frames; ++n) {
        // Every channel of a frame gets the same factor, so a fade moves all channels together.
        const double g = ramp.Factor(firstFrame + static_cast<int64_t>(n), totalFrames);
        uint8_t* frame = data + n * frameBytes;
        for (int c = 0; c < layout.channels; ++c)
            ScaleSample(frame + c * layout.bytesPerSample, layout, g);
    }
}
