/*
 * Carries out the edit commands on an AudioDocument through a private clipboard that is held as a
 * temporary file. Copy writes the normalised range with the OutputWriter into a new temp file and
 * hands its path to the ClipboardFile. Paste takes a copy of that file, opens it through the
 * SourceRegistry as a temporary source, checks it against the document with CheckCompatibility and
 * inserts the whole source. Silence insertion follows the same path (open, mark temporary, check,
 * insert) with a generated file. Delete, trim and region removal go straight to RemoveRange, and
 * an UndoGroup makes several removals undo as one step.
 */
#include "editing/DocumentEditing.h"

#include "editing/AudioDocument.h"
#include "editing/ClipboardFile.h"
#include "editing/SourceRegistry.h"
#include "formats/IFormatController.h"
#include "formats/OutputWriter.h"
#include "formats/SilenceGenerator.h"
#include "formats/TempFile.h"
#include "formats/MessageCatalogues.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Texts marked with N_ are translated by Tr only at the point where they are returned.
const char* const kPasteFailed = N_("Unable to paste data from the clipboard.");
const char* const kInvalidInsert = N_("Unable to insert fragmnent to the file. Invalid parameters.");
const char* const kNoSilence = N_("Unable to create silence.");

}  // namespace

// A negative length means the selection ran leftwards from start: start 5000 with length -2000
// becomes start 3000 with length 2000, and a non-negative length is returned unchanged.
Selection Selection::Normalized(int64_t start, int64_t length) {
    return length < 0 ? Selection{start + length, -length} : Selection{start, length};
}

bool DocumentEditing::CopyToClipboard(AudioDocument& document, int64_t start, int64_t length) {
    const Selection s = Selection::Normalized(start, length);
    start = s.start;
    length = s.length;
    // Nothing is copied for an empty range or one starting at the end, yet success is reported and
    // the clipboard keeps its previous file.
    if (length == 0 || start == document.Duration())
        return true;
    const std::string path = CreateTempFile("CZC");
    // An empty path means no temp file could be made, so the copy fails before anything is
    // written.
    if (path.empty())
        return false;
    // A failed save deletes the temp file before the clipboard is touched, so the clipboard still
    // holds the previous copy.
    if (!m_writer.Save(document, SaveOptions::ForRange(start, length, path), nullptr)) {
        ::unlink(path.c_str());
        return false;
    }
    m_clipboard.Set(path);
    return true;
}

PasteResult DocumentEditing::PasteFromClipboard(AudioDocument& document, int64_t position) {
    // The pasted source is a separate copy of the clipboard file; an empty path gives the
    // paste-failed message and an end position of -1.
    const std::string copy = m_clipboard.TakeCopy();
    if (copy.empty())
        return {Tr(kPasteFailed), -1};
    IFormatController* source = m_registry.OpenSource(copy, nullptr);
    if (!source) {
        ::unlink(copy.c_str());
        return {Tr(kPasteFailed), -1};
    }
    // From here on the file belongs to the source, so a refused paste releases the source instead
    // of unlinking the file.
    source->SetTemporary(true);
    std::string message = CheckCompatibility(source->GetInfo(), document.Info());
    if (!message.empty()) {
        m_registry.Release(source);
        return {message, -1};
    }
    // The whole source is inserted, and the end position is the position plus its duration: 10000
    // + 3500 gives 13500.
    const int64_t duration = source->GetInfo().duration;
    document.InsertFragment(position, source, 0, duration, true);
    return {{}, position + duration};
}

std::string DocumentEditing::InsertChecked(AudioDocument* document, int64_t position, const Fragment& fragment) {
    // A null document, a negative position or start, a missing source or a non-positive length is
    // refused before any compatibility check.
    if (!document || position < 0 || !fragment.source || fragment.start < 0 || fragment.length <= 0)
        return Tr(kInvalidInsert);
    std::string message = CheckCompatibility(fragment.source->GetInfo(), document->Info());
    if (!message.empty())
        return message;
    // The fragment's start and length are only used in the checks above; the insertion covers the
    // source from 0 to its full duration.
    document->InsertFragment(position, fragment.source, 0, fragment.source->GetInfo().duration, true);
    return {};
}

std::string DocumentEditing::InsertSilence(AudioDocument& document, const SilenceGenerator& generator,
                                           int64_t position, int64_t seconds) {
    const AudioFileInfo& info = document.Info();
    // The silence matches the document's format kind and sample rate, and channels == 1 is passed
    // as the mono flag.
    const std::string path = generator.CreateSilenceFile(info.formatKind, info.sampleRate, info.channels == 1, seconds);
    if (path.empty())
        return Tr(kNoSilence);
    IFormatController* source = m_registry.OpenSource(path, nullptr);
    if (!source) {
        ::unlink(path.c_str());
        return Tr(kNoSilence);
    }
    source->SetTemporary(true);
    // The fragment spans the whole silence source; when InsertChecked refuses it, the temporary
    // source is released again.
    std::string message = InsertChecked(&document, position, Fragment{source, 0, 0, source->GetInfo().duration});
    if (!message.empty())
        m_registry.Release(source);
    return message;
}

std::string DocumentEditing::CheckCompatibility(const AudioFileInfo& source, const AudioFileInfo& document) {
    // The checks run in order: format kind, then MPEG version and layer for MP3, then MP3 sample
    // rate. The first mismatch gives the message, and a WAV source passes once the kinds match.
    if (source.formatKind != document.formatKind)
        return source.formatKind == FormatKind::Mp3 ? Tr("Unable to paste MP3 data to WAV file.")
                                                    : Tr("Unable to paste WAV data to MP3 file.");
    if (source.formatKind == FormatKind::Mp3 &&
        (source.versionCode != document.versionCode || source.layer != document.layer)) {
        char text[160];
        // snprintf truncates to the buffer, so a long version text shortens the message rather
        // than overrunning it.
        std::snprintf(text, sizeof text, Tr("Unable to paste MPEG %s Layer %u data to MPEG %s Layer %u file."),
                      source.versionText.c_str(), source.layer, document.versionText.c_str(), document.layer);
        return text;
    }
    // Frames of another rate would make a stream that players and the scan read as other lengths.
    if (source.formatKind == FormatKind::Mp3 && source.sampleRate != document.sampleRate) {
        char text[200];
        std::snprintf(text, sizeof text, Tr("Unable to paste MPEG %s Layer %u %d Hz data to MPEG %s Layer %u %d Hz file."),
                      source.versionText.c_str(), source.layer, source.sampleRate, document.versionText.c_str(),
                      document.layer, document.sampleRate);
        return text;
    }
    return {};
}

bool DocumentEditing::Cut(AudioDocument& document, int64_t start, int64_t length) {
    const Selection s = Selection::Normalized(start, length);
    // The delete runs only after the copy succeeds, so a failed copy leaves the document
    // unchanged.
    if (!CopyToClipboard(document, s.start, s.length))
        return false;
    Delete(document, s.start, s.length);
    return true;
}

void DocumentEditing::Delete(AudioDocument& document, int64_t start, int64_t length) {
    const Selection s = Selection::Normalized(start, length);
    document.RemoveRange(s.start, s.length, true);
}

void DocumentEditing::Trim(AudioDocument& document, int64_t start, int64_t length) {
    const Selection s = Selection::Normalized(start, length);
    if (s.length == 0)
        return;
    // The group lives until the function returns, so both removals undo as one step.
    UndoGroup group(document.History());
    // Removing the head first moves the selection to 0, so the tail then starts at s.length. With
    // duration 10000 and a selection of 2000 (length 3000), 0..2000 is removed, leaving 8000, and
    // then 3000..8000 goes.
    document.RemoveRange(0, s.start, true);
    document.RemoveRange(s.length, document.Duration() - s.length, true);
}

void DocumentEditing::RemoveRegions(AudioDocument& document, const RegionList& regions) {
    // The regions are normalised against the current duration, then all removals share one undo
    // group.
    const RegionList normalized = NormalizeRegions(regions, document.Duration());
    UndoGroup group(document.History());
    // Last first, so that earlier positions stay valid.
    for (auto it = normalized.rbegin(); it != normalized.rend(); ++it)
        document.RemoveRange(it->start, it->length, true);
}
