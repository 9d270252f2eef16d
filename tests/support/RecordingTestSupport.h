#pragma once
// Helpers of the recording tests: independent decoding of what was recorded, the pitch of a tone,
// and a tone played into the test sound server.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace recordingtest {

// Decodes an MP3 file with the mpg123 program to interleaved stereo 16-bit at the file's rate.
std::vector<int16_t> DecodeMp3(const std::string& path);

// The frequency of a tone in the left channel of interleaved stereo samples, from its typical
// period; 0 for silence.
double ToneFrequency(const std::vector<int16_t>& stereo, int sampleRate);

// Plays a tone into the default sink with paplay until destroyed. With playNow false the player is
// started and connected but waits for the tone on its input until Play: the tone then sounds
// within the player's latency instead of after a program start.
class TonePlayer {
public:
    TonePlayer(double frequency, double seconds, double amplitude = 0.5, bool playNow = true);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    void Play();

private:
    std::string m_wav;
    pid_t m_pid = -1;
    std::vector<int16_t> m_waiting;  // the tone a waiting player gets at Play
    int m_input = -1;                // the waiting player's input
    std::thread m_feeder;
};

// The null sink of the test server needs a moment after a player connects before its monitor
// delivers in real time.
void WaitUntilPlaying();

}  // namespace recordingtest
