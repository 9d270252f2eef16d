/*
 * Fills the stream's buffer with interleaved stereo 16-bit samples from the ring; without a ring
 * it writes silence and ends the stream.
 */
#include "playback/PlayerCallback.h"

#include "playback/SampleRing.h"

#include <algorithm>

int PlayerRingCallback(const void*, void* output, unsigned long frameCount,
                       const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* ring) {
    auto* out = static_cast<int16_t*>(output);
    if (!ring) {
        // Two int16 values per frame, one for each channel.
        std::fill(out, out + 2 * frameCount, int16_t{0});
        return paComplete;
    }
    return static_cast<SampleRing*>(ring)->Drain(out, frameCount) ? paContinue : paComplete;
}
