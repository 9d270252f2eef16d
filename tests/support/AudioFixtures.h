#pragma once
// Audio made inside the tests: PCM of known tones and silences, MP3 encoded with libmp3lame and
// WAV files with a plain header. Known signals make expected values obvious.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A stretch of signal: a sine of the given frequency and peak amplitude (0..1 of full scale);
// amplitude 0 or frequency 0 gives digital silence. noise > 0 adds uniform noise of that peak.
struct ToneSegment {
    double seconds = 1.0;
    double frequency = 440.0;
    double amplitude = 0.5;
    double noise = 0.0;
};

// Interleaved signed 16-bit PCM; every channel carries the same signal.
std::vector<int16_t> MakePcm(const std::vector<ToneSegment>& segments, int sampleRate, int channels);

enum class Mp3Mode { Stereo = 0, JointStereo = 1, DualChannel = 2, Mono = 3 };

struct Mp3Spec {
    int sampleRate = 44100;   // output rate; picks MPEG-1, 2 or 2.5
    Mp3Mode mode = Mp3Mode::JointStereo;
    int bitrateKbps = 128;    // CBR bitrate, or the VBR quality's rough target is ignored
    bool vbr = false;         // VBR; writes a "Xing" first frame
    bool infoFrame = false;   // CBR with an "Info" first frame
    bool crc = false;         // frames carry a CRC
    bool reservoir = true;
};

// Encodes PCM (at spec.sampleRate, 1 channel for Mono else 2) to an MP3 file. Returns the number
// of audio frames written (the encoder's own count, without a Xing/Info frame), or -1 on failure.
int EncodeMp3(const std::string& path, const std::vector<int16_t>& pcm, const Mp3Spec& spec);

// Convenience: encodes the segments at the sample rate and channel count the Mp3Spec asks for.
int EncodeToneMp3(const std::string& path, const std::vector<ToneSegment>& segments, const Mp3Spec& spec);

// Writes a canonical 44-byte-header WAV file around raw sample bytes.
void WriteWav(const std::string& path, int sampleRate, int channels, int bitsPerSample,
              const std::vector<uint8_t>& data, int formatTag = 1);

// Writes 16-bit PCM as a WAV file.
void WriteWav16(const std::string& path, int sampleRate, int channels, const std::vector<int16_t>& pcm);

}  // namespace testsupport
