// The main window's file commands: opening (files, cue sheets, drops), switching the shown
// document, saving and closing with the unsaved-changes question.
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/FileInfoBox.h"
#include "app/FileListCtrl.h"
#include "app/FrameDisabler.h"
#include "app/ProgressRun.h"
#include "app/FileTexts.h"
#include "app/SplitAppFrame.h"
#include "app/TrayIcon.h"
#include "editing/CueSheet.h"
#include "editing/DocumentEditor.h"
#include "recording/Recorder.h"
#include "ui/FileTagBox.h"
#include "ui/GraphView.h"
#include "ui/SplitModeChecker.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <algorithm>
#include <filesystem>

namespace {

enum class FileKind { Wav = 0, Mp3 = 1, Cue = 2, None = 3 };

FileKind KindOfPath(const std::string& path) {
    const wxString extension = wxFileName(wxString::FromUTF8(path)).GetExt().Lower();
    if (extension == "mp3")
        return FileKind::Mp3;
    if (extension == "wav" || extension == "wave")
        return FileKind::Wav;
    if (extension == "cue")
        return FileKind::Cue;
    return FileKind::None;
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

constexpr int kProgressPerFile = 200;

// A cue sheet's import talks to the window through this.
class FrameCueHost : public ICueImportHost {
public:
    FrameCueHost(SplitAppFrame& frame, GraphView& view) : m_frame(frame), m_view(view) {}

    std::string LocateAudioFile(const std::string& folder, const std::string& writtenName) override {
        wxFileDialog dialog(&m_frame, _("Choose an audio file corresponding to the CUE file"),
                            wxString::FromUTF8(folder), wxString::FromUTF8(writtenName),
                            _("Audio files (*.mp3; *.wav)|*.mp3;*.wav|Mp3 files (*.mp3)|*.mp3|Wave files (*.wav)|*.wav"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
        return dialog.ShowModal() == wxID_OK ? Utf8(dialog.GetPath()) : std::string();
    }

    bool OpenAudioFile(const std::string& path) override { return m_frame.OpenWithProgress({path}); }

    void AddCutLine(int64_t positionMs) override { m_view.AddCutLine(positionMs); }

private:
    SplitAppFrame& m_frame;
    GraphView& m_view;
};

}  // namespace

bool SplitAppFrame::OpenWithProgress(const std::vector<std::string>& paths) {
    // The progress range is 200 units per path and never less than 200, so three paths give 600
    // and an empty list still gives 200.
    ProgressRun progress(_("Opening file..."), kProgressPerFile * std::max<int64_t>(1, paths.size()), !paths.empty());
    return OpenFiles(paths, progress.Sink());
}

void SplitAppFrame::OnOpen(wxCommandEvent&) {
    KeyboardReturn keyboard(this, m_view);
    wxFileDialog dialog(this, _("Choose a file"), wxEmptyString, wxEmptyString,
                        _("All supported file types (*.mp3; *.wav; *.cue)|*.mp3;*.wav;*.cue|Audio files (*.mp3; "
                        "*.wav)|*.mp3;*.wav|Mp3 files (*.mp3)|*.mp3|Wave files (*.wav)|*.wav|Cue files "
                        "(*.cue)|*.cue|All files (*.*)|*.*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    std::vector<std::string> paths;
    // A cancelled dialog leaves the list empty, so nothing is opened and no progress is shown.
    if (dialog.ShowModal() == wxID_OK) {
        wxArrayString chosen;
        dialog.GetPaths(chosen);
        for (const wxString& path : chosen)
            paths.push_back(Utf8(path));
    }
    if (!paths.empty())
        OpenWithProgress(paths);
}

void SplitAppFrame::OnOpenCue(wxCommandEvent&) {
    KeyboardReturn keyboard(this, m_view);
    wxFileDialog dialog(this, _("Choose a CUE file"), wxEmptyString, wxEmptyString, _("Cue sheet (*.cue)|*.cue"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const std::string path = Utf8(dialog.GetPath());
    // The path is checked again here, so a file that is gone by now ends the command without a
    // message.
    if (!std::filesystem::exists(path))
        return;
    // The host lives only for this import, and its callbacks reach back into this frame and view.
    FrameCueHost host(*this, *m_view);
    ImportCue(path, host, m_services.prompt);
}

bool SplitAppFrame::OpenFiles(const std::vector<std::string>& paths, IProgressSink* progress) {
    FrameDisabler disabled(this, m_view);
    // This becomes false when any path fails, but the loop still goes on through the remaining
    // paths. For example, "notes.txt" has kind None, so opened stays false and the error box is
    // shown for it.
    bool allOpened = true;
    try {
        for (const std::string& path : paths) {
            const FileKind kind = KindOfPath(path);
            bool opened = false;
            if (kind == FileKind::Mp3 || kind == FileKind::Wav) {
                opened = OpenFile(path, progress) != nullptr;
            } else if (kind == FileKind::Cue) {
                if (std::filesystem::exists(path)) {
                    FrameCueHost host(*this, *m_view);
                    // ImportCue stands first so it always runs, even after an earlier failure has
                    // already made allOpened false.
                    allOpened = ImportCue(path, host, m_services.prompt) && allOpened;
                }
                // Cue sheets skip the error box below, and a cue path that does not exist is
                // passed over without changing the result.
                continue;
            }
            if (!opened) {
                allOpened = false;
                wxMessageBox(wxString::Format(_("Unable to open file \"%s\""), wxString::FromUTF8(path)),
                             _("Error opening file"), wxOK | wxICON_INFORMATION | wxCENTRE, this);
            }
        }
    } catch (...) {
        // An exception ends the loop, so later paths are not tried and no message is shown for
        // them.
        allOpened = false;
    }
    return allOpened;
}

AudioDocument* SplitAppFrame::OpenFile(const std::string& path, IProgressSink* progress) {
    // A path that is already open makes no second document: it is shown again, and it counts 100
    // of its 200 progress units.
    if (AudioDocument* open = m_services.documents.FindByPath(path)) {
        if (open == ShownDocument()) {
            m_view->EnableView();
        } else {
            LeaveDocument();
            ActivateDocument(open);
        }
        if (progress)
            progress->SetValue(progress->GetValue() + 100);
        return open;
    }
    // The shown document's view state and tags are stored before a new document can replace it.
    LeaveDocument();
    // An empty path makes a new empty document ("Untitled N"), which a recording then fills.
    AudioDocument* document = path.empty() ? m_services.documents.Add(path)
                                           : OpenDocument(m_services.documents, m_services.sources, path, progress);
    if (document) {
        // The opening zoom comes from the current view width and is set before the document is
        // activated.
        document->Editor()->SetOpeningZoom(m_view->GetViewWidth());
        // If the file list refuses the row, the new document is removed again and the call returns
        // nullptr.
        if (m_fileList->AddItem(document->Info(), document->Id())) {
            ActivateDocument(document);
        } else {
            m_services.documents.Remove(document);
            document = nullptr;
        }
    }
    if (document) {
        m_view->EnableView();
        m_splitPanel->Enable(true);
    } else if (m_services.documents.Count() == 0) {
        ClearShown();
    }
    return document;
}

void SplitAppFrame::LeaveDocument() {
    // When nothing is shown, there is nothing to store. Otherwise playback is stopped and the view
    // state and tags are kept before any switch.
    if (!m_currentEditor)
        return;
    if (m_player.IsPlaying())
        StopPlaying();
    m_currentEditor->SaveViewState();
    StoreTags();
}

void SplitAppFrame::StoreTags() {
    // Only a document that shows its tags (MP3) takes them back from the fields.
    AudioDocument* document = ShownDocument();
    // The tag panel is enabled only by ShowTags for MP3 and is disabled while recording, so
    // disabled fields never overwrite the stored tags.
    if (document && m_tagPanel->IsEnabled())
        m_tagPanel->Store(document->Tags());
}

void SplitAppFrame::ActivateDocument(AudioDocument* document) {
    // Activating the shown document again only re-enables the view and keeps the split panel as it
    // is.
    if (document == ShownDocument()) {
        m_view->EnableView();
        return;
    }
    // The old editor is detached first, so only one editor drives the view at a time.
    if (m_currentEditor)
        m_currentEditor->SetView(nullptr);
    m_currentEditor = document->Editor();
    m_currentEditor->SetView(m_view);
    // The document is shown in the first split mode: leaving a silence mode here, not after the
    // restore, keeps the document's selection.
    if (m_view->IsRegionMode())
        m_view->SetRegionMode(false);
    m_currentEditor->RestoreViewState();
    m_view->Enable(true);
    m_fileList->SelectById(document->Id());
    m_splitPanel->ResetValues();
    // Every activation resets the split panel to equal parts, and ReapplySplitMode then draws that
    // mode's marks for this document.
    m_splitPanel->SelectMode(SplitModeChecker::kEqualParts);
    ReapplySplitMode();
    ShowTags(document);
    m_infoBox->SetTexts(FormatInfoTexts(document->Info()));
}

void SplitAppFrame::ShowTags(AudioDocument* document) {
    if (document->Info().formatKind == FormatKind::Mp3) {
        m_tagPanel->Enable(true);
        m_tagPanel->EnableFields(true);
        m_tagPanel->Load(document->Info());
    } else {
        m_tagPanel->ClearFields();
        m_tagPanel->Enable(false);
    }
}

// After this no editor is current, so the commands that need a shown document return early.
void SplitAppFrame::ClearShown() {
    if (m_currentEditor)
        m_currentEditor->SetView(nullptr);
    m_currentEditor = nullptr;
    m_view->Clear();
    m_view->Enable(false);
    m_tagPanel->ClearFields();
    m_tagPanel->Enable(false);
    m_infoBox->Clear();
    m_splitPanel->Enable(false);
}

void SplitAppFrame::RefreshFileRow() {
    AudioDocument* document = ShownDocument();
    if (!document)
        return;
    // A negative row means the document has no list row, and then only the info box is updated.
    const long row = m_fileList->FindRow(document->Id());
    if (row >= 0)
        m_fileList->UpdateItem(document->Info(), row);
    m_infoBox->SetTexts(FormatInfoTexts(document->Info()));
}

void SplitAppFrame::OnListItemSelected(wxListEvent& event) {
    // The list item's data carries the document id, which is looked up in the document set.
    AudioDocument* document = m_services.documents.FindById(static_cast<int32_t>(event.GetData()));
    if (document && document != ShownDocument()) {
        LeaveDocument();
        ActivateDocument(document);
    }
}

void SplitAppFrame::OnFileCloseRequest(wxCommandEvent& event) {
    // The event's integer carries the id of the document to close.
    if (AudioDocument* document = m_services.documents.FindById(event.GetInt()))
        CloseDocument(document);
}

void SplitAppFrame::OnTagsChanged(wxCommandEvent&) {
    if (AudioDocument* document = ShownDocument())
        document->SetModified(true);
}

// Saving.

void SplitAppFrame::OnSave(wxCommandEvent&) {
    // Save acts as "save as": the document is marked modified and its path is cleared, so
    // SaveDocument always asks for a path, even when nothing changed.
    AudioDocument* document = ShownDocument();
    if (!document)
        return;
    KeyboardReturn keyboard(this, m_view);
    const bool wasModified = document->IsModified();
    const std::string oldPath = document->Info().path;
    document->SetModified(true);
    document->SetPath({});
    StoreTags();
    if (SaveDocument(document)) {
        // The shown name becomes the new file's name, so "/music/a.mp3" gives "a.mp3".
        document->SetName(Utf8(wxFileName(wxString::FromUTF8(document->Info().path)).GetFullName()));
    } else {
        // After a cancel or a failure, the old path and modified flag come back as if nothing had
        // happened.
        document->SetPath(oldPath);
        document->SetModified(wasModified);
    }
    RefreshFileRow();
}

bool SplitAppFrame::SaveDocument(AudioDocument* document) {
    // Returning true here lets a close go on without writing anything.
    if (!document || !document->IsModified())
        return true;
    if (document->Duration() == 0) {
        wxMessageBox(_("Unable to save the file because the file is empty"), _("Message"), wxOK | wxCENTRE);
        return false;
    }
    // Playback is resumed later only if it was playing this document, but it is stopped for any
    // save.
    const bool wasPlaying = m_player.IsPlaying() && document == ShownDocument();
    if (m_player.IsPlaying())
        StopPlaying();
    // An empty path means a new document, or a Save As from OnSave.
    if (document->Info().path.empty()) {
        const bool wav = document->Info().formatKind == FormatKind::Wav;
        std::string proposed = document->ProposedFileName();
        if (proposed.empty())
            proposed = wav ? "Untitled.wav" : "Untitled.mp3";
        const std::string path = AskSavePath(proposed, wav ? _("Wave file (*.wav)|*.wav") : _("Mp3 file (*.mp3)|*.mp3"));
        if (path.empty())
            return false;
        // Closing the other document can ask to save it, so a refusal there makes this save return
        // false.
        if (AudioDocument* other = m_services.documents.FindByPath(path); other && other != document) {
            // The other document still reads the file that is about to be replaced: when it stays
            // open, the save stops here.
            if (!CloseDocument(other))
                return false;
        }
        document->SetPath(path);
    }
    // The progress range is 200 units per fragment, with 200 as the minimum.
    ProgressRun progress(_("File saving..."), kProgressPerFile * std::max<int64_t>(1, document->FragmentCount()), true);
    bool saved = false;
    {
        // The disabler's scope ends before playback restarts and the view is refreshed.
        FrameDisabler disabled(this, m_view);
        saved = m_services.writer.Save(*document, SaveOptions::ForDocument(), progress.Sink());
    }
    // A failed save keeps the modified flag, so a later close asks again.
    if (saved)
        document->SetModified(false);
    if (wasPlaying)
        StartPlaying();
    if (document == ShownDocument()) {
        m_currentEditor->UpdateViewLength();
        m_currentEditor->RefreshPeaks(false, true);
        RefreshFileRow();
        ReapplySplitMode();
    }
    return saved;
}

// The dialog asks before overwriting a file, and a cancel returns an empty string that callers
// treat as "stop".
std::string SplitAppFrame::AskSavePath(const std::string& proposed, const wxString& wildcard) {
    wxFileDialog dialog(this, _("Save File As"), wxEmptyString, wxString::FromUTF8(proposed),
                        wildcard + _("|All files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    return dialog.ShowModal() == wxID_OK ? Utf8(dialog.GetPath()) : std::string();
}

// Closing.

bool SplitAppFrame::AskSave(AudioDocument* document) {
    // A result of true means the caller may close the document.
    if (!document || !document->IsModified())
        return true;
    KeyboardReturn keyboard(this, m_view);
    wxMessageDialog question(nullptr,
                             wxString::Format(_("File \"%s\" changes detected, would you like to save it?"),
                                              wxString::FromUTF8(document->Info().name)),
                             _("Some of the files have been modified."), wxYES_NO | wxCANCEL | wxICON_INFORMATION);
    const int answer = question.ShowModal();
    // The tag fields are stored after the answer whatever it is, so a following save writes the
    // values now shown.
    if (document == ShownDocument())
        StoreTags();
    if (answer == wxID_CANCEL)
        return false;
    // A cancelled file dialog or a failed save keeps the document: closing it would lose the work.
    return answer == wxID_NO || SaveDocument(document);
}

bool SplitAppFrame::CloseDocument(AudioDocument* document) {
    // A recording that writes into one of this document's sources is stopped before the question
    // is asked.
    if (m_recorder && m_recorder->IsRecording()) {
        const auto sources = document->Sources();
        if (std::find(sources.begin(), sources.end(), m_recorder->GetController()) != sources.end())
            m_recorder->StopRecording();
    }
    if (!AskSave(document))
        return false;
    if (document == ShownDocument()) {
        if (m_player.IsPlaying())
            StopPlaying();
        // Closing the last document clears the window. Otherwise the previous document is shown,
        // or index 1 when the first one closes. For example, closing index 0 of three shows index
        // 1, and closing index 2 shows index 1.
        if (m_services.documents.Count() == 1) {
            ClearShown();
        } else {
            const int index = m_services.documents.IndexOf(document);
            AudioDocument* neighbour = m_services.documents.At(index > 0 ? index - 1 : 1);
            ActivateDocument(neighbour);
        }
    }
    const long row = m_fileList->FindRow(document->Id());
    if (row >= 0)
        m_fileList->DeleteItem(row);
    m_fileList->Renumber();
    // The document leaves the set last, after the neighbour has been activated while the count
    // still included it.
    m_services.documents.Remove(document);
    return true;
}

bool SplitAppFrame::CloseAll(bool keepRecording) {
    // Only a skipped recording document moves the position on: each closed document leaves the
    // set, and the next one moves into its place.
    size_t position = 0;
    while (position < m_services.documents.Count()) {
        AudioDocument* document = m_services.documents.At(position);
        if (keepRecording && m_recorder && m_recorder->IsRecording()) {
            const auto sources = document->Sources();
            if (std::find(sources.begin(), sources.end(), m_recorder->GetController()) != sources.end()) {
                ++position;
                continue;
            }
        }
        // The first refusal ends the loop, and the later documents stay open.
        if (!CloseDocument(document))
            return false;
    }
    return true;
}

void SplitAppFrame::OnCloseCommand(wxCommandEvent&) {
    if (AudioDocument* document = ShownDocument())
        CloseDocument(document);
}

// The result is ignored, so a refused close simply leaves the remaining documents open.
void SplitAppFrame::OnCloseAll(wxCommandEvent&) { CloseAll(false); }

// A forced close cannot be vetoed, so OnCloseWindow skips the tray branch and closes every
// document.
void SplitAppFrame::OnExit(wxCommandEvent&) { Close(true); }

void SplitAppFrame::OnCloseWindow(wxCloseEvent& event) {
    // The vetoable tray close always vetoes, so the window is never destroyed here, even when a
    // document refused to close.
    if (event.CanVeto() && m_settings.GetCloseToTray()) {
        if (CloseAll(true)) {
            // Hidden only where a tray icon brings it back.
            if (m_trayIcon->IsTrayAvailable())
                Hide();
            else
                Iconize(true);
            m_splitPanel->ResetValues();
        }
        event.Veto();
        return;
    }
    // Cancelled: the window stays, even on a forced close.
    if (CloseAll(false))
        Destroy();
    else if (event.CanVeto())
        event.Veto();
}
