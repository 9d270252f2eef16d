#pragma once
// The editing operations the commands run on a document: copy to and paste from the private
// clipboard, checked insertion of another source, delete, trim and removal of silence regions.
// Paste and insert return the message to show (empty on success) and leave the document unchanged
// when they fail.
#include "editing/Fragment.h"
#include "editing/Region.h"

#include <cstdint>
#include <string>

class AudioDocument;
class ClipboardFile;
class IFormatController;
class OutputWriter;
class SilenceGenerator;
class SourceRegistry;
struct AudioFileInfo;

struct PasteResult {
    std::string message;       // empty on success
    int64_t endPosition = -1;  // where the pasted audio ends
};

// A selection as the view holds it (the length negative when dragged leftwards), made positive.
struct Selection {
    int64_t start = 0;
    int64_t length = 0;

    static Selection Normalized(int64_t start, int64_t length);
};

class DocumentEditing {
public:
    DocumentEditing(SourceRegistry& registry, OutputWriter& writer, ClipboardFile& clipboard)
        : m_registry(registry), m_writer(writer), m_clipboard(clipboard) {}

    // Writes the range (a selection: the length may be negative) into a new clipboard file; an
    // empty range, or one starting at the end,
    // succeeds without touching the clipboard. A failed copy keeps the previous clipboard.
    bool CopyToClipboard(AudioDocument& document, int64_t start, int64_t length);
    // Inserts a private copy of the clipboard at the position.
    PasteResult PasteFromClipboard(AudioDocument& document, int64_t position);
    // Inserts the whole of the fragment's source at the position, after the paste check.
    std::string InsertChecked(AudioDocument* document, int64_t position, const Fragment& fragment);

    // Inserts `seconds` of generated silence in the document's format at the position.
    std::string InsertSilence(AudioDocument& document, const SilenceGenerator& generator, int64_t position,
                              int64_t seconds);

    // Whether a source may go into a document: empty when it may, else the message saying why.
    static std::string CheckCompatibility(const AudioFileInfo& source, const AudioFileInfo& document);

    // The commands on a view selection (start, signed length).
    bool Cut(AudioDocument& document, int64_t start, int64_t length);
    static void Delete(AudioDocument& document, int64_t start, int64_t length);
    // Keeps only the selection; one undo restores everything.
    static void Trim(AudioDocument& document, int64_t start, int64_t length);
    // Removes the regions (in any order, normalised first); one undo restores them all.
    static void RemoveRegions(AudioDocument& document, const RegionList& regions);

private:
    SourceRegistry& m_registry;
    OutputWriter& m_writer;
    ClipboardFile& m_clipboard;
};
