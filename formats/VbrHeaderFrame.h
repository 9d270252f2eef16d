#pragma once
// The header frame in front of MP3 audio ("Xing" for variable bitrate, "Info" otherwise): reading
// a source's own (where its tag lies for the frame's format, and the encoder's extension with its
// start delay and end padding), and making the one the writer puts in front of its output: frame
// count, byte count and a 100-entry table of contents that lets players seek by percentage.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class Mp3Controller;

// The size of the header frame the writer makes for MPEG-1 Layer III at 44100 Hz.
inline constexpr size_t kVbrHeaderFrameSize = 417;

// The encoder's extension of a header frame: a 9-byte encoder name first (e.g. "LAME3.100"),
// the samples the encoder put before the sound (delay) and after it (padding) among its fields.
inline constexpr size_t kEncoderFieldsSize = 36;
struct EncoderFields {
    std::array<uint8_t, kEncoderFieldsSize> bytes{};
    uint32_t quality = 0;  // the Xing quality field that came with it
    int Delay() const;
    int Padding() const;
    // Stores delay and padding (each limited to the 12 bits of its field).
    void SetGap(int delay, int padding);
};

// What a stream's own header frame declares.
struct SourceHeaderFrame {
    bool xing = false;                    // "Xing" (variable bitrate) rather than "Info"
    std::optional<EncoderFields> encoder; // present when the encoder recorded its gap
};

// Reads the frame of size bytes starting with its four header bytes; none when no "Xing" or
// "Info" tag lies behind its side information (or 2 bytes later, past a CRC).
std::optional<SourceHeaderFrame> ReadHeaderFrame(const uint8_t* frame, size_t size);

// The frames of one stretch of output as they were written: frames [firstFrame, firstFrame +
// frames) of the source, taking `bytes` bytes of the output.
struct VbrSpan {
    Mp3Controller* source = nullptr;
    int64_t firstFrame = 0;
    int64_t frames = 0;
    uint64_t bytes = 0;
};

// What the written header frame holds besides the spans' counts.
struct HeaderFrameSpec {
    uint8_t audioHeader[4] = {};           // the first audio frame's header: version, rate, mode
    bool xing = true;                      // "Xing", else "Info"
    bool audioBitrate = false;             // at the audio's own bitrate (constant-bitrate streams)
    std::optional<EncoderFields> encoder;  // carried over with the output's own gap and sizes
};

// Bytes of the header frame described by these fields: 128 kbps for MPEG-1, 64 kbps for MPEG-2 and
// 2.5 or the audio's own bitrate, more when that frame could not hold the fields.
size_t HeaderFrameSize(const HeaderFrameSpec& spec);
// The header frame describing the spans, in output order.
std::vector<uint8_t> MakeHeaderFrame(const HeaderFrameSpec& spec, const std::vector<VbrSpan>& spans);
