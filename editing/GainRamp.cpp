#include "editing/GainRamp.h"

#include <algorithm>
#include <cmath>

GainRamp::GainRamp(int startDb, int endDb)
    : m_from(std::pow(10.0, startDb / 20.0)),
      m_to(std::pow(10.0, endDb / 20.0)) {}

double GainRamp::Factor(int64_t position, int64_t total) const {
    if (total <= 0)
        return m_from;
    return m_from + (m_to - m_from) * static_cast<double>(position) / static_cast<double>(total);
}

int GainStepsForFactor(double factor) {
    if (factor <= 0.0)
        return -255;  // no attenuation is deeper than silencing the granule
    return static_cast<int>(std::floor(20.0 * std::log10(factor) / 1.5 + 0.5));
}

int GainForLevelRange(int low, int high) {
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    // 128 is the zero level; with no sample away from it the formula below would divide by zero
    // (or raise digital silence by 42 dB), so such a range is left as it is.
    if (low >= 128 && high <= 128)
        return 0;
    const int m = std::min(low, 255 - high);
    return static_cast<int>(std::floor(20.0 * std::log10(128.0 / (128 - m)) + 0.5));
}

std::optional<int> GainForMeasuredRange(int low, int high) {
    if (low < 0 || low > 255 || high < 0 || high > 255)
        return std::nullopt;
    return GainForLevelRange(low, high);
}
