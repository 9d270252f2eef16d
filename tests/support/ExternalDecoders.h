#pragma once
// Reading MP3 outputs with independent decoders (mpg123, ffmpeg, ffprobe): decoded samples, what
// each reported as an error, and the stream's frames and duration as ffprobe sees them.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Decoded {
    std::vector<int16_t> samples;  // interleaved as the file has them
    std::string errors;            // what the decoder reported on standard error
    bool ok = false;               // the decoder ran and exited with 0
};

// mpg123 decoding the whole file (gapless, as it does by default).
Decoded DecodeWithMpg123(const std::string& path);
// ffmpeg decoding the whole file with CRC and bitstream checks on (it honours the encoder's gap).
Decoded DecodeWithFfmpeg(const std::string& path);
// Audio frames ffprobe counts and the duration it reports in seconds.
struct ProbedStream {
    int64_t frames = -1;
    double seconds = -1;
};
ProbedStream ProbeWithFfprobe(const std::string& path);

}  // namespace testsupport
