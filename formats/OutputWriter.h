#pragma once
// Turns an edit list into a file: the frames or converted samples of every fragment in order,
// behind a "Xing" frame (MP3 with a VBR source) or a 44-byte header (WAV); MP3 tags go in as the
// file is written (ID3v2 in front, ID3v1 at the end). Output is
// always written to a temporary file beside its target and renamed over it at the end, so a file
// being replaced is never seen half-written and a failed write leaves nothing behind. Every
// failure is reported to the user here. A document that becomes its saved MP3 file keeps the
// waveform it has: the file is indexed again but not decoded.
#include "formats/OutputFile.h"
#include "formats/SaveOptions.h"
#include "formats/SavedPeaks.h"

#include <string>

class AudioDocument;
class IFormatController;
class IProgressSink;
class IPromptSink;
class SourceRegistry;

class OutputWriter {
public:
    OutputWriter(SourceRegistry& registry, IPromptSink& prompt) : m_registry(registry), m_prompt(prompt) {}
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Writes the document, or the options' range of it to the options' path (a range that holds
    // nothing of the document is refused with a message).
    bool Save(AudioDocument& document, const SaveOptions& options, IProgressSink* progress);
    // Writes the whole document to its path.
    bool WriteDocument(AudioDocument& document, bool writeTags, bool replaceAndReopen,
                       bool releaseSources, IProgressSink* progress);
    // Seamless cuts (on by default): the frames behind every break of an output are repacked to
    // decode cleanly.
    void SetSeamlessCuts(bool on) { m_seamlessCuts = on; }
    bool SeamlessCuts() const { return m_seamlessCuts; }
    // Shows a non-empty message, then closes and deletes the unfinished output.
    void ReportError(const std::string& message);

private:
    bool WriteContent(AudioDocument& document, bool writeTags, IProgressSink* progress);
    // Moves the finished temporary file over the target; with reopen, the document becomes one
    // fragment of it.
    bool Publish(AudioDocument& document, bool replaceAndReopen, bool releaseSources,
                 IProgressSink* progress);
    // The saved file as a new source, its waveform carried over from the frames written where
    // their sources have one.
    IFormatController* OpenSaved(const std::string& path, IProgressSink* progress);

    SourceRegistry& m_registry;
    IPromptSink& m_prompt;
    std::string m_outputPath;
    OutputFile m_output;
    WrittenFrameList m_written;  // the MP3 frames of the last content written, in file order
    bool m_seamlessCuts = true;
};
