#pragma once
// The player thread's current decoder: kept across fragments of the same kind of source so an MP3
// stream continues on the same decoder state, replaced when the next fragment's source is of the
// other kind.
#include "playback/IDecoder.h"

#include <memory>

class IPromptSink;

class DecoderSlot {
public:
    // prompt receives the MP3 decoder's initialisation failure; may be null.
    explicit DecoderSlot(IPromptSink* prompt = nullptr) : m_prompt(prompt) {}

    // Opens the fragment on a decoder for its source's kind (WAV or MP3); false for a fragment
    // without a source, a source of another kind, or a decoder that cannot open it.
    bool Open(const Fragment& fragment);
    // The decoder's Read; false when there is none.
    bool Read(StereoSample16* out, int64_t maxSamples, int64_t& produced);
    // Resets the decoder, which stays for the next fragment.
    void Close();

    // The decoder held now, or null.
    IDecoder* Current() const { return m_decoder.get(); }

private:
    IPromptSink* m_prompt;
    std::unique_ptr<IDecoder> m_decoder;
};
