#pragma once
// An open document: an edit list of fragments over shared sources, never audio itself, with its
// document-level information, modified flag and undo history. Positions and lengths are ms.
#include "editing/Fragment.h"
#include "editing/UndoHistory.h"
#include "formats/AudioFileInfo.h"
#include "formats/PeakEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DocumentEditor;
class IFormatController;
class SourceRegistry;

class AudioDocument {
public:
    AudioDocument(SourceRegistry& registry, int32_t id, const std::string& path, const std::string& name);
    AudioDocument(const AudioDocument&) = delete;
    AudioDocument& operator=(const AudioDocument&) = delete;

    int32_t Id() const { return m_id; }
    // The view state paired with this document (owned by the DocumentSet).
    DocumentEditor* Editor() const { return m_editor; }
    void SetEditor(DocumentEditor* editor) { m_editor = editor; }
    const AudioFileInfo& Info() const { return m_info; }
    UndoHistory& History() { return m_history; }
    SourceRegistry& Registry() const { return m_registry; }
    // Sum of the fragment lengths.
    int64_t Duration() const;

    // Inserts a span of a source at a position (appends when the position is negative or at or
    // beyond the end), splitting the fragment the position falls into. With record, an undo step
    // "Paste" is recorded first. The first insertion ever also gives the document the source's
    // tags.
    void InsertFragment(int64_t position, IFormatController* source, int64_t start, int64_t length,
                        bool record);
    void AppendFragment(IFormatController* source, int64_t start, int64_t length, bool record);
    // Cuts [start, start + length) out of the edit list. With record, an undo step "Remove" is
    // recorded first; without, sources nothing uses any more are released at once.
    void RemoveRange(int64_t start, int64_t length, bool record);
    void RemoveFragmentAt(size_t index);
    // The fragments covering [start, start + length), clipped at the end; the document is unchanged.
    std::vector<Fragment> ExtractRange(int64_t start, int64_t length) const;
    // Empties the edit list; with release, its sources are released unless an undo or redo step
    // still needs them.
    void Clear(bool release);
    // Replaces the edit list without recording (undo and redo apply their snapshots with it).
    void ReplaceFragments(std::vector<Fragment> fragments);

    std::vector<Fragment> Fragments() const { return m_fragments; }
    size_t FragmentCount() const { return m_fragments.size(); }
    // The distinct sources of the edit list, in order of first use.
    std::vector<IFormatController*> Sources() const;
    void SetName(const std::string& name) { m_info.name = name; }
    // The file name a save or split proposes: the name, with the format's extension (".mp3",
    // ".wav") added when the document has no file and its name lacks it ("Untitled N").
    std::string ProposedFileName() const;
    void SetPath(const std::string& path) { m_info.path = path; }
    // Copies the 13 tag texts.
    void CopyTags(const AudioFileInfo& from);
    // The information record for editing its tag fields (the tag panel, `edit --tag`).
    AudioFileInfo& Tags() { return m_info; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Bytes of the source the fragment stands for (0 when it covers nothing).
    static uint64_t FragmentByteSize(const Fragment& fragment);
    // True when the edit list is empty or every source has the first source's format kind.
    bool AllSameKind() const;
    // The format the document is written in: MP3 as the document's information, WAV widened to
    // the most channels, highest rate and most bits of its sources. False for mixed or no kinds.
    bool OutputFormat(AudioFileInfo& out) const;
    // Waveform columns for [start, end) gathered from the fragments it overlaps.
    bool GetPeaks(int64_t start, int64_t end, std::vector<PeakEntry>& out, int64_t pointCount,
                  double msPerPoint);

    // Releases those of the fragments' sources that neither the edit list nor the undo history
    // uses any more.
    void ReleaseUnused(const std::vector<Fragment>& candidates);

private:
    void Changed();
    void Recompute();

    SourceRegistry& m_registry;
    int32_t m_id;
    DocumentEditor* m_editor = nullptr;
    AudioFileInfo m_info;
    std::vector<Fragment> m_fragments;
    bool m_modified = false;
    bool m_heldContent = false;  // set by the first insertion; the tags are the document's own from then on
    UndoHistory m_history;
};
