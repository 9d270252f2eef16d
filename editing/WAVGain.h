#pragma once
// Gain and fades for WAV files: every sample of the data chunk is scaled; the header and any
// chunks after the data are kept byte for byte.
#include "editing/RampGain.h"

class WAVGain : public RampGain {
public:
    std::optional<int> DetectGainForFile(const std::string& path) override;

protected:
    std::string Process(const std::string& path, const ReadOnlyFile& source, OutputFile& destination,
                        const GainRamp& ramp, IProgressSink* progress) override;
};
