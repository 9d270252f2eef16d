#pragma once
// The playback sample unit: one 44100 Hz stereo frame, left then right, as every decoder
// delivers it and the output stream consumes it.
#include <cstdint>

struct StereoSample16 {
    int16_t left = 0;
    int16_t right = 0;

    bool operator==(const StereoSample16&) const = default;
};

// The only rate the player's output stream runs at.
inline constexpr int kOutputSampleRate = 44100;
