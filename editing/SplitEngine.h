#pragma once
// Turns a document's split marks into part files: silence regions found from the overview peaks,
// and the writing of numbered parts (or any range) through the output writer. MP3 parts are cut at
// frame boundaries, so consecutive parts share no frame and lose none.
#include "editing/PartNames.h"
#include "editing/SilenceDetector.h"
#include "editing/SplitRange.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioDocument;
class IProgressSink;
class IPromptSink;
class OutputWriter;

// Files the program has open as documents: a part written over one of them is closed before and
// opened again after. A document the user keeps open (its own unsaved changes) still reads its
// file, so that part is not written.
class IOpenFiles {
public:
    enum class Closing { NotOpen, Closed, KeptOpen };

    virtual ~IOpenFiles() = default;
    // Closes the document open under the path, if any.
    virtual Closing CloseIfOpen(const std::string& path) = 0;
    virtual void Reopen(const std::string& path) = 0;
};

class SplitEngine {
public:
    SplitEngine(OutputWriter& writer, IPromptSink& prompt) : m_writer(writer), m_prompt(prompt) {}

    // The silences of the document, from the overview peaks of its fragments' sources.
    static RegionList DetectSilence(const AudioDocument& document, const SilenceParams& params);

    // Writes each range as part k (from 1) in the folder, named and tagged as naming says; the
    // paths written are appended to written. A part that fails, whose overwrite is declined or
    // whose file stays open as a document is skipped. False only when the document has no name to
    // name the parts after.
    bool WriteParts(AudioDocument& document, const SplitRangeList& ranges, const std::string& folder,
                    IProgressSink* progress, std::vector<std::string>& written,
                    IOpenFiles* openFiles = nullptr, const PartNaming& naming = {});
    // Writes [start, start + length) of the document to path with the given tags (default the
    // document's), asking before an existing file is replaced; false when declined or when
    // writing failed.
    bool SaveRange(AudioDocument& document, int64_t start, int64_t length, const std::string& path,
                   IProgressSink* progress, std::optional<AudioFileInfo> tags = std::nullopt);

private:
    OutputWriter& m_writer;
    IPromptSink& m_prompt;
};
