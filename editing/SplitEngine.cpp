#include "editing/SplitEngine.h"
#include "editing/AudioDocument.h"
#include "formats/IFormatController.h"
#include "formats/IPromptSink.h"
#include "formats/OutputWriter.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

RegionList SplitEngine::DetectSilence(const AudioDocument& document, const SilenceParams& params) {
    SilenceDetector detector(params);
    // Each source's table is copied once: a recording's table grows on another thread meanwhile.
    std::map<IFormatController*, std::pair<PeakTable, double>> overviews;
    for (const Fragment& fragment : document.Fragments()) {
        if (!fragment.source)
            continue;
        auto [entry, added] = overviews.try_emplace(fragment.source);
        if (added)
            entry->second = {fragment.source->GetOverviewPeaks(), fragment.source->GetOverviewStep()};
        detector.ScanFragment(entry->second.first, entry->second.second, fragment.start, fragment.length);
    }
    return detector.Finish();
}

bool SplitEngine::WriteParts(AudioDocument& document, const SplitRangeList& ranges,
                             const std::string& folder, IProgressSink* progress,
                             std::vector<std::string>& written, IOpenFiles* openFiles) {
    int k = 0;
    for (const SplitRange& range : ranges) {
        const std::string name = PartName(document.ProposedFileName(), ++k);
        if (name.empty())
            return false;
        const std::string path = JoinFolder(folder, name);
        const IOpenFiles::Closing closing = openFiles ? openFiles->CloseIfOpen(path) : IOpenFiles::Closing::NotOpen;
        if (closing == IOpenFiles::Closing::KeptOpen)
            continue;
        const bool wasOpen = closing == IOpenFiles::Closing::Closed;
        const bool saved = SaveRange(document, range.start, range.length, path, progress);
        if (wasOpen)
            openFiles->Reopen(path);
        else if (saved)
            written.push_back(path);
    }
    return true;
}

bool SplitEngine::SaveRange(AudioDocument& document, int64_t start, int64_t length,
                            const std::string& path, IProgressSink* progress) {
    if (start < 0 || length <= 0)
        return false;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        char question[4096];
        std::snprintf(question, sizeof question,
                      "The file %s already exists. Do you want to replace the existing file?",
                      std::filesystem::path(path).filename().c_str());
        if (!m_prompt.AskYesNo(question))
            return false;
    }
    // The writer replaces an existing file only once the part is complete, so a failed part leaves
    // the file that was there untouched.
    return m_writer.Save(document, SaveOptions{true, false, false, start, length, path}, progress);
}
