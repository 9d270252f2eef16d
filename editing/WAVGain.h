#pragma once
// Gain and fades for WAV files: every sample of the data chunk is scaled; the header and any
// chunks after the data are kept byte for byte. The scaled file is written to a temporary file and
// put in place of the file only once it is complete.
#include "editing/RampGain.h"

class OutputFile;
class ReadOnlyFile;

class WAVGain : public RampGain {
public:
    std::optional<int> DetectGainForFile(const std::string& path) override;

protected:
    std::string Apply(const std::string& path, const GainRamp& ramp, IProgressSink* progress) override;

private:
    // Writes the scaled file into destination (an empty file); source is the open input.
    std::string Process(const std::string& path, const ReadOnlyFile& source, OutputFile& destination,
                        const GainRamp& ramp, IProgressSink* progress);
};
