#pragma once
// The level arithmetic shared by the gain implementations: the straight-line amplitude ramp of a
// fade or a constant gain, the global_gain step count for an amplitude factor, and the gain that
// level detection derives from an 8-bit peak range.
#include <cstdint>
#include <optional>

class GainRamp {
public:
    GainRamp(int startDb, int endDb);

    // Amplitude factor at a position of total positions (frames for MP3, sample frames for WAV):
    // linear in amplitude between the two end gains, not in decibels.
    double Factor(int64_t position, int64_t total) const;

private:
    double m_from;
    double m_to;
};

// global_gain steps of 1.5 dB that come closest to an amplitude factor (rounded half up).
int GainStepsForFactor(double factor);

// The gain in whole dB that brings the loudest peak of an 8-bit level range (128 = silence) to
// full scale. A range without any excursion from the zero level has nothing to raise: 0 dB.
int GainForLevelRange(int low, int high);
// The same for a measurement that may have failed: none when either level lies outside 0..255.
std::optional<int> GainForMeasuredRange(int low, int high);
