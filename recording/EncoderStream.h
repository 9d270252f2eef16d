#pragma once
// The MP3 encoder of recordings: libmp3lame set up for constant-bitrate frames without bit
// reservoir, so every frame of a recording can be cut out and decoded on its own. Input is always
// 44100 Hz stereo 16-bit; no VBR or Info header frame is written.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct lame_global_struct;

// The settings the encoder is made with (the fields the recorder fixes).
struct EncoderConfig {
    int32_t inputRate = 44100;
    int32_t outputRate = 44100;   // the recording's sample rate
    int32_t bitrateKbps = 256;
    bool jointStereo = true;
    bool crc = false;
    bool copyright = true;
    bool original = true;
    bool privateBit = true;       // the header's private (extension) bit
    bool reservoir = false;
    bool vbrHeader = false;

    // The configuration for a recording at the given output rate and bitrate.
    static EncoderConfig ForRecording(int32_t sampleRate, int32_t bitrateKbps);
};

class EncoderStream {
public:
    // Text of a failure to set the encoder up.
    static constexpr const char* kInitError = "ERRORR in beInitStream.";

    EncoderStream();
    ~EncoderStream();
    EncoderStream(const EncoderStream&) = delete;
    EncoderStream& operator=(const EncoderStream&) = delete;

    // Sets the encoder up; false when the library refuses the configuration.
    bool Init(const EncoderConfig& config);
    // Encodes interleaved stereo samples (count = number of 16-bit values) and appends the
    // finished frames to out. Returns the number of bytes appended, or -1 on an encoder error.
    // The encoder keeps up to about two frames of sound until later input completes them.
    int64_t Encode(const int16_t* samples, size_t count, std::vector<uint8_t>& out);
    // Ends the stream: appends the frames of the sound the encoder still holds (the last one
    // padded with silence) to out. Returns the bytes appended or -1; the encoder takes no more
    // input afterwards.
    int64_t Flush(std::vector<uint8_t>& out);

private:
    lame_global_struct* m_lame = nullptr;
};
