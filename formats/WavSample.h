#pragma once
// One WAV sample in the ways the program looks at it: as a left-justified signed 32-bit value (the
// common ground for converting between widths) and as an unsigned 8-bit waveform level with 128 as
// the zero line. Samples are little-endian integer PCM of 1 to 4 bytes (8-bit unsigned, wider
// signed) or 32-bit IEEE float.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace wavsample {

inline float LoadFloat(const uint8_t* p) {
    uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The sample as a signed 32-bit value whose top byte is the sample's most significant byte; lower
// bytes a narrower sample does not have are zero. Float samples are scaled by 2^31 and clipped.
inline int32_t ToInt32(const uint8_t* p, int bytesPerSample, bool isFloat) {
    if (isFloat) {
        double v = double(LoadFloat(p)) * 2147483648.0;
        if (!(v == v))
            return 0;
        if (v >= 2147483647.0)
            return INT32_MAX;
        if (v <= -2147483648.0)
            return INT32_MIN;
        return int32_t(v);
    }
    if (bytesPerSample == 1)
        return int32_t(uint32_t(uint8_t(p[0] ^ 0x80)) << 24);
    uint32_t v = 0;
    for (int i = 0; i < bytesPerSample; ++i)
        v |= uint32_t(p[i]) << (8 * (4 - bytesPerSample + i));
    return int32_t(v);
}

// Stores the top bytes of a left-justified value as an integer sample; 8-bit samples are unsigned.
inline void FromInt32(uint8_t* p, int32_t value, int bytesPerSample) {
    uint32_t v = uint32_t(value);
    for (int i = 0; i < bytesPerSample; ++i)
        p[i] = uint8_t(v >> (8 * (4 - bytesPerSample + i)));
    if (bytesPerSample == 1)
        p[0] ^= 0x80;
}

// The waveform level: 8-bit samples as stored, wider integers by their most significant byte with
// the sign flipped, float samples with -1..1 spread evenly over 0..255 (beyond that, clipped).
inline uint8_t Level(const uint8_t* p, int bytesPerSample, bool isFloat) {
    if (isFloat) {
        float v = LoadFloat(p);
        if (!(v == v))
            return 128;
        if (v <= -1.0f)
            return 0;
        if (v >= 1.0f)
            return 255;
        // Zero lands on 127.5, which rounds to the zero line 128.
        return uint8_t(std::lround((double(v) + 1.0) * 127.5));
    }
    if (bytesPerSample == 1)
        return p[0];
    return uint8_t(p[bytesPerSample - 1] ^ 0x80);
}

}  // namespace wavsample
