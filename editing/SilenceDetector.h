#pragma once
// Finds silences in a document from the overview peaks of its sources: spans whose peaks stay
// within a threshold for longer than a minimum silence duration. Sound shorter than the minimum
// sound duration does not interrupt a silence. Runs of silence and sound carry over from one
// fragment to the next, so a silence that spans a fragment boundary is found whole.
#include "editing/Region.h"
#include "formats/PeakEntry.h"

#include <cstdint>

struct SilenceParams {
    double thresholdDb = -40.0;     // below 0
    double minSilenceMs = 500.0;
    double minSoundMs = 150.0;
};

class SilenceDetector {
public:
    explicit SilenceDetector(const SilenceParams& params);

    // Scans one fragment's share of its source's overview table: entries of stepMs each, the
    // fragment covering [startMs, startMs + lengthMs) of the source.
    void ScanFragment(const PeakTable& table, double stepMs, int64_t startMs, int64_t lengthMs);
    // Ends the scan (a trailing silence becomes a region) and gives every region found.
    RegionList Finish();

    uint8_t LowLevel() const { return m_low; }
    uint8_t HighLevel() const { return m_high; }

private:
    bool IsSound(const PeakEntry& entry) const { return entry.low < m_low || entry.high > m_high; }
    void ScanEntries(const PeakEntry* entries, int64_t count, double stepMs);
    void AddRegion(double start, double length);

    SilenceParams m_params;
    uint8_t m_low;
    uint8_t m_high;
    int32_t m_silenceRun = 0;
    int32_t m_soundRun = 0;
    int32_t m_position = 0;
    RegionList m_regions;
};
