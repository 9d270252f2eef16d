#pragma once
// The output stream's callback, run on the audio system's thread: drains the SampleRing given as
// user data. It takes no lock it could wait on and allocates nothing.
#include <portaudio.h>

int PlayerRingCallback(const void* input, void* output, unsigned long frameCount,
                       const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags flags,
                       void* ring);
