#pragma once
// Converts fragments of WAV sources for playback straight from their PCM bytes.
#include "playback/IDecoder.h"
#include "playback/SampleConversion.h"

#include <vector>

class WavParser;

class WAVDecoder : public IDecoder {
public:
    // Positions are byte offsets in the source file. False for a source that is not WAV or
    // whose rate or frame size is zero.
    bool Open(const Fragment& fragment) override;
    void Reset() override;
    // Fails for sample widths it cannot convert (0 or more than 4 bytes).
    bool Read(StereoSample16* out, int64_t maxSamples, int64_t& produced) override;

private:
    // File offset of a time inside the source, on a sample frame boundary.
    int64_t OffsetOf(int64_t ms) const;

    WavParser* m_source = nullptr;
    PcmLayout m_layout;
    std::vector<uint8_t> m_buffer;
};
