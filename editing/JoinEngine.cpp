/*
 * Checks which documents can be merged and writes their fragments into one new file. CheckJoin
 * compares each document against the information of the first id's document. It either returns the
 * accepted list or shows one error and returns nothing. JoinDocuments builds a throwaway document
 * from the accepted documents' fragments, saves it with the writer, then empties it again.
 */
#include "editing/JoinEngine.h"
#include "editing/AudioDocument.h"
#include "editing/DocumentSet.h"
#include "formats/IPromptSink.h"
#include "formats/OutputWriter.h"
#include "formats/MessageCatalogues.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kNoInformation = N_("Unable to obtain information about the file");

}  // namespace

std::vector<AudioDocument*> CheckJoin(const DocumentSet& documents, const std::vector<int32_t>& ids,
                                      IPromptSink& prompt) {
    // An empty id list or an unknown first id stops the check before any comparison.
    const AudioDocument* reference = ids.empty() ? nullptr : documents.FindById(ids.front());
    if (!reference) {
        prompt.ShowError(Tr(kNoInformation));
        return {};
    }
    const AudioFileInfo& first = reference->Info();
    std::vector<AudioDocument*> accepted;
    // The first id is compared with itself too, so it is part of the result whenever the check
    // passes.
    for (int32_t id : ids) {
        AudioDocument* document = documents.FindById(id);
        // Unlike a mismatch, an unknown later id is only reported and skipped, and the other
        // documents still join.
        if (!document) {
            prompt.ShowError(Tr(kNoInformation));
            continue;
        }
        const AudioFileInfo& info = document->Info();
        if (info.formatKind != first.formatKind) {
            prompt.ShowError(Tr("You can only merge files of the same format, i.e. MP3 with MP3 or WAV with WAV."));
            return {};
        }
        // Only MP3 documents must also match in MPEG version, layer and sample rate; WAV documents
        // pass on format kind alone.
        if (info.formatKind == FormatKind::Mp3 &&
            (info.versionText != first.versionText || info.layer != first.layer)) {
            char message[256];
            std::snprintf(message, sizeof message,
                          Tr("Unable to merge files with different formats: MPEG %s Layer %d and MPEG %s Layer %d"),
                          first.versionText.c_str(), static_cast<int>(first.layer),
                          info.versionText.c_str(), static_cast<int>(info.layer));
            prompt.ShowError(message);
            return {};
        }
        if (info.formatKind == FormatKind::Mp3 && info.sampleRate != first.sampleRate) {
            char message[256];
            std::snprintf(message, sizeof message,
                          Tr("Unable to merge files with different formats: MPEG %s Layer %d %d Hz and MPEG %s Layer %d %d Hz"),
                          first.versionText.c_str(), static_cast<int>(first.layer), first.sampleRate,
                          info.versionText.c_str(), static_cast<int>(info.layer), info.sampleRate);
            prompt.ShowError(message);
            return {};
        }
        accepted.push_back(document);
    }
    return accepted;
}

bool JoinDocuments(SourceRegistry& registry, OutputWriter& writer, const std::vector<AudioDocument*>& documents,
                   const std::string& path, IProgressSink* progress) {
    if (documents.empty() || path.empty())
        return false;
    // A document of its own, outside the open documents, that borrows the fragments' sources: the
    // join never appends to a document that happens to be open under the output path. Its first
    // fragment gives it the first source's information, tags included.
    AudioDocument joined(registry, 0, path, std::filesystem::path(path).filename().string());
    // Null documents, fragments without a source and fragments with a negative start or an empty
    // range are left out.
    for (const AudioDocument* document : documents)
        for (const Fragment& fragment : document ? document->Fragments() : std::vector<Fragment>{})
            if (fragment.source && fragment.start >= 0 && fragment.length > 0)
                joined.AppendFragment(fragment.source, fragment.start, fragment.length, false);
    const bool saved = writer.Save(joined, SaveOptions::ForPart(), progress);
    // The joined document is emptied after saving, whether or not the save worked, before it goes
    // out of scope.
    joined.Clear(false);
    return saved;
}
