#pragma once
// Finds which known tones a recording holds and in what order: the signal is cut into 50 ms
// windows, each labelled with the strongest of the candidate frequencies (or none when quiet),
// and equal neighbours are joined into runs.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

struct ToneRun {
    double frequency = 0.0;  // one of the candidates
    double seconds = 0.0;    // length of the run
    int peak = 0;            // largest absolute sample value in the run
};

// Amplitude of one frequency in a stretch of samples (Goertzel), in sample units.
double ToneAmplitude(const int16_t* samples, size_t count, double frequency, int rate);

// The runs of the left channel of interleaved stereo samples. Windows whose largest sample is
// below minLevel end a run and start none.
std::vector<ToneRun> FindToneRuns(const std::vector<int16_t>& interleaved, int rate,
                                  const std::vector<double>& candidates, int minLevel = 500);

}  // namespace testsupport
