#pragma once
// Recognises the format of an audio file from its first bytes, and from its extension when the
// bytes do not decide.
#include "formats/AudioFileInfo.h"

#include <string>

// Wav, Mp3, or None when the file is missing, unreadable, shorter than 15 bytes, a RIFF file that
// is not WAVE, or of an unknown extension.
FormatKind DetectFormat(const std::string& path);
