#pragma once
// The description of a captured chunk of sound, as the capture hands it to a receiver.
#include <cstdint>

struct PcmFormat {
    int32_t sampleRate = 44100;
    int32_t bytesPerSample = 2;
    int32_t channels = 2;
    int32_t formatTag = 1;  // 1 = integer PCM, 3 = IEEE float

    bool operator==(const PcmFormat&) const = default;
};

// What the device capture always delivers: 44100 Hz stereo 16-bit.
inline constexpr PcmFormat kCdFormat{44100, 2, 2, 1};
