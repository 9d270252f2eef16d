#pragma once
// Helpers of the recording tests: independent decoding of what was recorded, the pitch of a tone,
// and a tone played into the test sound server.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace recordingtest {

// Decodes an MP3 file with the mpg123 program to interleaved stereo 16-bit at the file's rate.
std::vector<int16_t> DecodeMp3(const std::string& path);

// The frequency of a tone in the left channel of interleaved stereo samples, from its typical
// period; 0 for silence.
double ToneFrequency(const std::vector<int16_t>& stereo, int sampleRate);

// Plays a tone into the default sink with paplay until destroyed.
class TonePlayer {
public:
    TonePlayer(double frequency, double seconds, double amplitude = 0.5);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

private:
    std::string m_wav;
    pid_t m_pid = -1;
};

// The null sink of the test server needs a moment after a player connects before its monitor
// delivers in real time.
void WaitUntilPlaying();

}  // namespace recordingtest
