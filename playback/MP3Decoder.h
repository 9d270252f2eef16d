#pragma once
// Decodes fragments of MP3 sources for playback through the player's own libmpg123 handle. The
// feed is opened once: consecutive reads, and consecutive MP3 fragments, continue one decoder
// state.
#include "playback/IDecoder.h"
#include "playback/Mpg123PlaybackInstance.h"

#include <vector>

class IPromptSink;
class Mp3Controller;

class MP3Decoder : public IDecoder {
public:
    // Shows "Unable to initialize the decoder." through prompt (when given) if the library
    // cannot be set up; every Read then fails.
    explicit MP3Decoder(IPromptSink* prompt);

    // Positions are frame indexes of the source stream. False for a source that is not MP3.
    bool Open(const Fragment& fragment) override;
    void Reset() override;
    bool Read(StereoSample16* out, int64_t maxSamples, int64_t& produced) override;

private:
    Mp3Controller* Source() const;

    Mpg123PlaybackInstance m_mpg123;
    std::vector<uint8_t> m_input;
    std::vector<uint8_t> m_decoded;
};
