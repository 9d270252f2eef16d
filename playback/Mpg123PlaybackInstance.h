#pragma once
// The player's own libmpg123 decoder handle in feed mode, producing the library's 16-bit output.
// Playback owns it alone, so its decoder state never meets the waveform decoders' instances.
#include <mpg123.h>

#include <cstddef>
#include <cstdint>

class Mpg123PlaybackInstance {
public:
    // Initialises the library, creates a handle with the "auto" decoder, sets the given
    // MPG123_FLAGS value and opens the feed. IsValid() tells whether all of it worked.
    explicit Mpg123PlaybackInstance(long flags);
    ~Mpg123PlaybackInstance();
    Mpg123PlaybackInstance(const Mpg123PlaybackInstance&) = delete;
    Mpg123PlaybackInstance& operator=(const Mpg123PlaybackInstance&) = delete;

    bool IsValid() const { return m_handle != nullptr && m_feedOpen; }
    mpg123_handle* Handle() const { return m_handle; }

    // Feeds everything and collects output until the library needs more input, fails, or `out`
    // is full. Returns the total number of bytes decoded.
    size_t DecodeAll(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

private:
    // One library call: feeds `in` (may be empty) and decodes into `out`; `done` receives the
    // bytes written. Returns the library's result code.
    int Decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, size_t& done);

    mpg123_handle* m_handle = nullptr;
    bool m_feedOpen = false;
};
