#pragma once
// Turns one fragment of an edit list into 44100 Hz stereo 16-bit samples for the player. A decoder
// is opened on a fragment, read until Read returns false (the end of the fragment or a problem
// with the source; callers treat both alike), then reset for the next fragment of its kind.
#include "editing/Fragment.h"
#include "playback/StereoSample16.h"

#include <cstdint>

class IDecoder {
public:
    virtual ~IDecoder() = default;
    // Binds the decoder to the fragment and sets the current and end positions.
    virtual bool Open(const Fragment& fragment) = 0;
    // Forgets the fragment: no source, start, length and both positions -1.
    virtual void Reset() = 0;
    // Decodes the next piece of the fragment into at most maxSamples samples; true when at least
    // one was produced.
    virtual bool Read(StereoSample16* out, int64_t maxSamples, int64_t& produced) = 0;

    const Fragment& GetFragment() const { return m_fragment; }
    // Progress through the source, in the implementation's unit (a byte offset for WAV, a frame
    // index for MP3); -1 when not open.
    int64_t CurrentPos() const { return m_currentPos; }
    int64_t EndPos() const { return m_endPos; }

protected:
    void ForgetFragment() {
        m_fragment = Fragment{nullptr, 0, -1, -1};
        m_currentPos = -1;
        m_endPos = -1;
    }

    Fragment m_fragment{nullptr, 0, -1, -1};
    int64_t m_currentPos = -1;
    int64_t m_endPos = -1;
};
