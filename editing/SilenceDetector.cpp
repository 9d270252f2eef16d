/*
 * Turns the dB threshold into a band of 8-bit peak levels around the midpoint 127 and scans peak
 * entries against it. Each fragment's entries are walked in document order. ScanFragment must be
 * called in that order, because the silence and sound runs left at a fragment's end are carried in
 * m_silenceRun and m_soundRun. m_position tracks the document time at which the current fragment
 * starts. Finish must be called last: it closes a trailing silence and resets the state for a new
 * scan.
 */
#include "editing/SilenceDetector.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Rounds to the nearest level and clamps it into 0 to 255.
uint8_t Level(double value) { return static_cast<uint8_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0)); }

}  // namespace

SilenceDetector::SilenceDetector(const SilenceParams& params)
    : m_params(params),
      m_low(Level(127.0 - std::pow(10.0, params.thresholdDb / 20.0) * 128.0)),
      m_high(Level(std::pow(10.0, params.thresholdDb / 20.0) * 128.0 + 127.0)) {}

void SilenceDetector::ScanFragment(const PeakTable& table, double stepMs, int64_t startMs,
                                   int64_t lengthMs) {
    if (stepMs <= 0)
        return;
    const auto size = static_cast<int64_t>(table.size());
    // Table indexes are whole steps of source time, so the fragment covers entries first to first
    // + count - 1.
    const auto first = static_cast<int64_t>(startMs / stepMs);
    auto count = static_cast<int64_t>(lengthMs / stepMs);
    const int64_t missing = std::max<int64_t>(0, first + count - size);
    if (first >= 0 && first < size) {
        count = std::min(count, size - first);
        ScanEntries(table.data() + first, count, stepMs);
        // Entries the table does not have yet (a source still being recorded) count as silence.
        m_silenceRun = static_cast<int32_t>(m_silenceRun + missing * stepMs);
    }
    m_position = static_cast<int32_t>(m_position + lengthMs);
}

void SilenceDetector::ScanEntries(const PeakEntry* entries, int64_t count, double step) {
    const double minSilence = m_params.minSilenceMs;
    const double minSound = m_params.minSoundMs;
    int64_t silenceStart = -1;
    int64_t soundStart = -1;
    for (int64_t i = 0; i < count; ++i) {
        if (IsSound(entries[i])) {
            if (soundStart == -1)
                soundStart = i;
            // Sound only breaks a silence once its length, counting any run carried from earlier
            // fragments, exceeds minSoundMs. Until then silenceStart is kept, so a short sound
            // stays inside the silence.
            if ((i - soundStart) * step + m_soundRun > minSound) {
                if (silenceStart != -1) {
                    const double length = (soundStart - silenceStart) * step + m_silenceRun;
                    if (length > minSilence)
                        AddRegion(m_position + silenceStart * step - m_silenceRun, length);
                } else if (m_silenceRun > 0 && m_silenceRun - m_soundRun > minSilence) {
                    // The whole silence came from earlier fragments. The short sound run counted
                    // at its end is taken off its length.
                    AddRegion(m_position - m_silenceRun, m_silenceRun - m_soundRun);
                }
                silenceStart = -1;
                m_silenceRun = 0;
            }
        } else {
            if (silenceStart == -1)
                silenceStart = i;
            if ((i - silenceStart) * step + m_silenceRun > minSilence) {
                // A silence long enough ends any short sound before it.
                soundStart = -1;
                m_soundRun = 0;
            }
        }
    }
    // Runs still open at the fragment's end are added to the carried runs for the next fragment.
    if (silenceStart != -1)
        m_silenceRun = static_cast<int32_t>(m_silenceRun + (count - silenceStart) * step);
    if (soundStart != -1)
        m_soundRun = static_cast<int32_t>(m_soundRun + (count - soundStart) * step);
}

void SilenceDetector::AddRegion(double start, double length) {
    m_regions.push_back({static_cast<int32_t>(start), static_cast<int32_t>(length)});
}

RegionList SilenceDetector::Finish() {
    if (m_silenceRun > 0 && m_silenceRun - m_soundRun > m_params.minSilenceMs)
        AddRegion(m_position - m_silenceRun, m_silenceRun - m_soundRun);
    m_silenceRun = m_soundRun = m_position = 0;
    // Hands over the regions and leaves the list empty, so the detector can scan again.
    return std::exchange(m_regions, {});
}
