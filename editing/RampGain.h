#pragma once
// What both gain implementations share: the three operations expressed as ramps over the whole
// file, and the progress of one file.
#include "editing/GainRamp.h"
#include "editing/IGain.h"

#include <cstdint>
#include <optional>

class RampGain : public IGain {
public:
    std::string ChangeGain(const std::string& path, int gainDb, bool autoDetect,
                           IProgressSink* progress) override;
    std::string FadeOut(const std::string& path, IProgressSink* progress) override;
    std::string FadeIn(const std::string& path, IProgressSink* progress) override;

    // Applies the ramp from startDb to endDb over the whole file.
    std::string ApplyRamp(const std::string& path, int startDb, int endDb, IProgressSink* progress);
    // The gain (dB) that brings the file's loudest peak to full scale; none when the file cannot
    // be measured.
    virtual std::optional<int> DetectGainForFile(const std::string& path) = 0;

protected:
    // Changes the level of path, an existing regular file, along ramp.
    virtual std::string Apply(const std::string& path, const GainRamp& ramp, IProgressSink* progress) = 0;
};

// Progress of one file processed in place: 100 units from the value the sink had when it began.
class GainProgress {
public:
    explicit GainProgress(IProgressSink* sink);
    void Update(int64_t done, int64_t total);
    void Finish();

private:
    IProgressSink* m_sink;
    int64_t m_base = 0;
};
