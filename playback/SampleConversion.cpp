/*
 * ConvertSample keeps the top 16 bits of each integer sample and scales float samples by 32767
 * with limits. ConvertToOutput walks the output samples, advancing a fractional source position by
 * the rate ratio and taking the source frame at its whole part, until maxSamples are made or the
 * source frames run out.
 */
#include "playback/SampleConversion.h"

#include <cmath>
#include <cstring>

bool PcmLayout::IsConvertible() const {
    return sampleRate > 0 && channels > 0 && bytesPerSample >= 1 && bytesPerSample <= 4;
}

int16_t ConvertSample(const uint8_t* sample, int bytesPerSample, bool isFloat) {
    switch (bytesPerSample) {
    case 1:
        // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0, and 255 gives 32512.
        return static_cast<int16_t>((static_cast<int>(sample[0]) - 128) * 256);
    case 2:
        return static_cast<int16_t>(sample[0] | (sample[1] << 8));
    case 3:
        // For little-endian 24-bit samples the low byte is dropped and the top two are kept.
        return static_cast<int16_t>(sample[1] | (sample[2] << 8));
    case 4:
        if (isFloat) {
            float value;
            std::memcpy(&value, sample, sizeof value);
            if (std::isnan(value))
                return 0;
            // 0.5 gives trunc(16383.5) = 16383, and -1.0 gives -32767. Values beyond the 16-bit
            // range are limited by the checks below.
            const double scaled = std::trunc(static_cast<double>(value) * 32767.0);
            if (scaled >= 32767.0)
                return 32767;
            if (scaled <= -32768.0)
                return -32768;
            return static_cast<int16_t>(scaled);
        }
        // 32-bit integers keep their top two bytes.
        return static_cast<int16_t>(sample[2] | (sample[3] << 8));
    default:
        return 0;
    }
}

int64_t ConvertToOutput(const uint8_t* data, int64_t bytes, const PcmLayout& layout,
                        StereoSample16* out, int64_t maxSamples) {
    if (!layout.IsConvertible() || bytes <= 0)
        return 0;
    const int64_t frameBytes = layout.FrameBytes();
    // A trailing partial frame is ignored.
    const int64_t frames = bytes / frameBytes;
    const int width = layout.bytesPerSample;
    // From 22050 Hz the step is 0.5, so each source frame is used twice; from 48000 Hz it is about
    // 1.088, so some frames are skipped.
    const double step = static_cast<double>(layout.sampleRate) / kOutputSampleRate;
    double pos = 0.0;
    int64_t n = 0;
    while (n < maxSamples) {
        const auto k = static_cast<int64_t>(pos);
        if (k >= frames)
            break;
        const uint8_t* frame = data + k * frameBytes;
        const int16_t left = ConvertSample(frame, width, layout.isFloat);
        const int16_t right =
            layout.channels >= 2 ? ConvertSample(frame + width, width, layout.isFloat) : left;
        out[n++] = StereoSample16{left, right};
        pos += step;
    }
    return n;
}
