#pragma once
// The interface through which every open source file is read. A document's edit list refers to
// sources only through it, in milliseconds; the controller translates them into bytes of its file.
// Implemented by Mp3Controller and WavParser.
#include "formats/AudioFileInfo.h"
#include "formats/PeakEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class IProgressSink;
class OutputFile;

class IFormatController {
public:
    virtual ~IFormatController() = default;

    // Opens and indexes the file and fills the information record; false when it cannot be read
    // as this format.
    virtual bool Open(const std::string& path, bool startPreDecoding, IProgressSink* progress) = 0;
    // Closes the source stream; the controller stays usable for a later Open.
    virtual void Close() = 0;
    // Picks up audio appended to the file since the last index (MP3); WAV returns false.
    virtual bool Refresh() = 0;
    virtual bool IsTagChanged() const { return m_tagChanged; }
    virtual void SetTagChanged(bool changed) { m_tagChanged = changed; }
    // Marks the source file for deletion when the controller is released.
    virtual void SetTemporary(bool temporary) = 0;
    // Writes the tag fields of the information record into the file (WAV: nothing, true).
    virtual bool SaveTags() = 0;
    // The record itself, for the thread that owns the source. A recording's controller is
    // extended by the recorder's thread meanwhile: other threads read a copy through CopyInfo.
    virtual AudioFileInfo& GetInfo() = 0;
    virtual AudioFileInfo CopyInfo() { return GetInfo(); }
    // Waveform columns for [startMs, endMs): pointCount entries of msPerPoint each.
    virtual bool GetPeaks(int64_t startMs, int64_t endMs, std::vector<PeakEntry>& out,
                          int64_t pointCount, double msPerPoint) = 0;
    // Appends the source's bytes for the range to an open output file.
    virtual bool WriteRange(int64_t startMs, int64_t lengthMs, OutputFile& out,
                            const AudioFileInfo& target, IProgressSink* progress) = 0;
    // Peaks of the whole source (a copy: a recording's table grows while it is read) and the
    // milliseconds one entry covers.
    virtual PeakTable GetOverviewPeaks() = 0;
    virtual double GetOverviewStep() = 0;

private:
    bool m_tagChanged = false;
};
