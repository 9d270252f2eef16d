#pragma once
// Makes stretches of silence as new temporary source files ("CZI") in a document's own format,
// without an encoder: MP3 silence repeats a prepared one-second template of silent frames that
// matches the rate and channel count; WAV silence is 8000 Hz 8-bit mono PCM behind the "hdr.wav"
// header. The caller opens the file as a source and marks it temporary.
#include "formats/AudioFileInfo.h"

#include <cstdint>
#include <string>

class IFormatController;
class SourceRegistry;

// The template folder: "Silence" next to the executable, one folder above it (the build tree keeps
// the programs in subfolders), else the installed data folder. Empty when none exists.
std::string FindSilenceFolder();

class SilenceGenerator {
public:
    explicit SilenceGenerator(std::string templateFolder = FindSilenceFolder())
        : m_folder(std::move(templateFolder)) {}

    // Writes `seconds` of silence to a new temporary file and returns its path; empty when seconds
    // is not positive, the kind is neither MP3 nor WAV, a template is missing or short, or writing
    // fails (no partial file is left behind then).
    std::string CreateSilenceFile(FormatKind kind, int32_t sampleRate, bool mono, int64_t seconds) const;

    // The MP3 template for a document's rate and channel count (rates without their own template
    // use the 44100 Hz stereo one).
    static const char* TemplateName(int32_t sampleRate, bool mono);
    const std::string& Folder() const { return m_folder; }

private:
    std::string CreateMp3Silence(int32_t sampleRate, bool mono, int64_t seconds) const;
    std::string CreateWavSilence(int64_t seconds) const;

    std::string m_folder;
};
