/*
 * Finds silences across a document and writes split parts to a folder. DetectSilence feeds each
 * fragment's cached overview to one detector in timeline order, so silences crossing fragment
 * boundaries are found whole. WriteParts names all parts up front, then saves each range in turn
 * through SaveRange. A file another window holds open is closed around the save and reopened after
 * it. SaveRange asks before replacing an existing file and leaves the writing to m_writer.
 */
#include "editing/SplitEngine.h"
#include "editing/AudioDocument.h"
#include "editing/SourceOverviews.h"
#include "formats/IFormatController.h"
#include "formats/IPromptSink.h"
#include "formats/OutputWriter.h"
#include "formats/MessageCatalogues.h"

#include <cstdio>
#include <filesystem>
#include <utility>

RegionList SplitEngine::DetectSilence(const AudioDocument& document, const SilenceParams& params) {
    SilenceDetector detector(params);
    // One overview snapshot per source is shared by every fragment that uses it.
    SourceOverviews overviews;
    for (const Fragment& fragment : document.Fragments()) {
        if (!fragment.source)
            continue;
        const SourceOverviews::Overview& overview = overviews.Of(fragment.source);
        detector.ScanFragment(overview.table, overview.stepMs, fragment.start, fragment.length);
    }
    return detector.Finish();
}

bool SplitEngine::WriteParts(AudioDocument& document, const SplitRangeList& ranges,
                             const std::string& folder, IProgressSink* progress,
                             std::vector<std::string>& written, IOpenFiles* openFiles, const PartNaming& naming) {
    const auto count = static_cast<int>(ranges.size());
    const std::vector<std::string> names = naming.FileNames(document, count);
    // FileNames gives no names when the document has none, so nothing is written and the call
    // fails.
    if (names.size() != ranges.size())
        return false;
    for (int k = 1; k <= count; ++k) {
        const SplitRange& range = ranges[static_cast<size_t>(k) - 1];
        const std::string path = JoinFolder(folder, names[static_cast<size_t>(k) - 1]);
        const IOpenFiles::Closing closing = openFiles ? openFiles->CloseIfOpen(path) : IOpenFiles::Closing::NotOpen;
        // A file that could not be closed is skipped, and the part is not written.
        if (closing == IOpenFiles::Closing::KeptOpen)
            continue;
        // Parts saved over a file that was open are reopened instead of being listed in written.
        const bool wasOpen = closing == IOpenFiles::Closing::Closed;
        const bool saved = SaveRange(document, range.start, range.length, path, progress,
                                     naming.Any() ? std::optional(naming.Tags(document, k, count)) : std::nullopt);
        if (wasOpen)
            openFiles->Reopen(path);
        else if (saved)
            written.push_back(path);
    }
    return true;
}

bool SplitEngine::SaveRange(AudioDocument& document, int64_t start, int64_t length,
                            const std::string& path, IProgressSink* progress, std::optional<AudioFileInfo> tags) {
    // An empty or negative range writes nothing and counts as not saved.
    if (start < 0 || length <= 0)
        return false;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        char question[4096];
        std::snprintf(question, sizeof question,
                      Tr("The file %s already exists. Do you want to replace the existing file?"),
                      std::filesystem::path(path).filename().c_str());
        // Declining the replacement leaves the file and reports the part as not saved.
        if (!m_prompt.AskYesNo(question))
            return false;
    }
    // The writer replaces an existing file only once the part is complete, so a failed part leaves
    // the file that was there untouched.
    return m_writer.Save(document, SaveOptions{true, false, false, start, length, path, std::move(tags)}, progress);
}
