#pragma once
// Gain and fades for MP3 files without decoding: the global_gain of every granule is moved in
// steps of 1.5 dB (and the CRC of protected frames recomputed), so the audio stays exactly as
// lossless as a cut and the file keeps its size and frame positions. Only side information
// changes, so the file is patched where it lies: callers hand it a working copy of their own.
#include "editing/RampGain.h"

class IPromptSink;

class MP3Gain : public RampGain {
public:
    explicit MP3Gain(IPromptSink& prompt) : m_prompt(prompt) {}
    std::optional<int> DetectGainForFile(const std::string& path) override;

protected:
    std::string Apply(const std::string& path, const GainRamp& ramp, IProgressSink* progress) override;

private:
    IPromptSink& m_prompt;
};
