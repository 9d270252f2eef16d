/*
 * Detects tones by frequency. ToneAmplitude runs the Goertzel recurrence over a stretch of
 * samples. FindToneRuns calls it for every candidate frequency on each 50 ms window of the left
 * channel, labels the window with the strongest candidate, and merges neighbouring windows with
 * the same label into runs.
 */
#include "support/ToneAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace testsupport {

double ToneAmplitude(const int16_t* samples, size_t count, double frequency, int rate) {
    // w is the tone's phase step per sample: 1000 Hz at 44100 Hz gives about 0.1425 radians.
    const double w = 2.0 * M_PI * frequency / rate;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // The max guards against rounding pushing power below zero; 2 / count scales the result so a
    // pure sine of amplitude A over whole cycles gives about A.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}

std::vector<ToneRun> FindToneRuns(const std::vector<int16_t>& interleaved, int rate,
                                  const std::vector<double>& candidates, int minLevel) {
    // A window is rate / 20 samples, 2205 at 44100 Hz; a trailing part shorter than one window is
    // dropped.
    const size_t window = static_cast<size_t>(rate) / 20;
    std::vector<int16_t> left(interleaved.size() / 2);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = interleaved[2 * i];
    std::vector<ToneRun> runs;
    bool inRun = false;
    for (size_t at = 0; at + window <= left.size(); at += window) {
        int peak = 0;
        for (size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(left[i])));
        if (peak < minLevel) {
            inRun = false;
            continue;
        }
        double best = 0.0, bestAmplitude = -1.0;
        for (double f : candidates) {
            const double a = ToneAmplitude(&left[at], window, f, rate);
            if (a > bestAmplitude) {
                bestAmplitude = a;
                best = f;
            }
        }
        // Exact comparison works because best is always copied from candidates; on a tie the
        // earlier candidate wins, since only a strictly larger amplitude replaces it.
        if (inRun && runs.back().frequency == best) {
            runs.back().seconds += 0.05;
            runs.back().peak = std::max(runs.back().peak, peak);
        } else {
            runs.push_back(ToneRun{best, 0.05, peak});
            inRun = true;
        }
    }
    return runs;
}

}  // namespace testsupport
