#pragma once
// Level changes applied to a whole MP3 or WAV file in place: a constant gain, a fade in and a fade
// out. Every operation returns a message text; the empty text means success. A file that cannot
// be processed is left as it was; MP3 frames are patched where they lie, so a write error part-way
// can leave the frames before it changed (each still a valid frame): run them on a working copy.
#include "formats/AudioFileInfo.h"

#include <memory>
#include <string>

class IProgressSink;
class IPromptSink;

class IGain {
public:
    virtual ~IGain() = default;
    // Raises or lowers the level by gainDb; with autoDetect the gain that brings the loudest peak
    // to full scale is measured and used instead. A gain of 0 leaves the file untouched.
    virtual std::string ChangeGain(const std::string& path, int gainDb, bool autoDetect,
                                   IProgressSink* progress) = 0;
    virtual std::string FadeOut(const std::string& path, IProgressSink* progress) = 0;
    virtual std::string FadeIn(const std::string& path, IProgressSink* progress) = 0;
};

// The gain for files of a format kind (MP3Gain, WAVGain); none for other kinds.
std::unique_ptr<IGain> CreateGain(FormatKind kind, IPromptSink& prompt);
