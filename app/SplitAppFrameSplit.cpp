// The main window's split and join commands, and the split marks (cut lines or silence regions)
// that follow the split panel's mode and values for the shown document.
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/FileListCtrl.h"
#include "app/FrameDisabler.h"
#include "app/ProgressRun.h"
#include "app/SplitAppFrame.h"
#include "editing/DocumentEditor.h"
#include "editing/JoinEngine.h"
#include "editing/SplitEngine.h"
#include "ui/GraphView.h"
#include "ui/OpenResultDlg.h"
#include "ui/SplitModeChecker.h"

#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <algorithm>

namespace {

constexpr int64_t kSplitProgressPerPart = 300;
constexpr int64_t kJoinProgressPerFile = 200;

void ShowMessage(const wxString& text) { wxMessageBox(text, _("Message"), wxOK | wxCENTRE); }

// A part written over a file that is open as a document: the document is closed first and opened
// again afterwards.
class FrameOpenFiles : public IOpenFiles {
public:
    FrameOpenFiles(SplitAppFrame& frame, const DocumentSet& documents) : m_frame(frame), m_documents(documents) {}

    Closing CloseIfOpen(const std::string& path) override {
        AudioDocument* document = m_documents.FindByPath(path);
        if (!document)
            return Closing::NotOpen;
        return m_frame.CloseDocument(document) ? Closing::Closed : Closing::KeptOpen;
    }

    void Reopen(const std::string& path) override { m_frame.OpenFiles({path}, nullptr); }

private:
    SplitAppFrame& m_frame;
    const DocumentSet& m_documents;
};

}  // namespace

void SplitAppFrame::ReapplySplitMode() {
    if (!m_splitPanel || !m_currentEditor)
        return;
    const int mode = m_splitPanel->GetMode();
    const bool silence = mode == SplitModeChecker::kSilenceSplit || mode == SplitModeChecker::kSilenceRemove;
    if (mode == SplitModeChecker::kEqualParts) {
        if (const int parts = m_splitPanel->GetParts(); parts > 0)
            m_currentEditor->CutEqualParts(parts);
    } else if (mode == SplitModeChecker::kPartSize) {
        if (const int64_t megabytes = m_splitPanel->GetSizeMb(); megabytes > 0)
            m_currentEditor->CutBySize(megabytes);
    } else if (mode == SplitModeChecker::kPartDuration) {
        if (const int64_t step = m_splitPanel->GetDurationMs(); step > 0)
            m_currentEditor->CutEvery(step);
    } else if (silence) {
        const SilenceParams params{m_splitPanel->GetThresholdDb(), m_splitPanel->GetMinSilenceMs(),
                                   m_splitPanel->GetMinSoundMs()};
        m_view->SetRegions(SplitEngine::DetectSilence(m_currentEditor->Document(), params));
    }
    if (!silence)
        m_view->ClearRegions();
    // Region mode is switched only when it changes: switching clears the selection, which an edit
    // or a switch of documents has just put where it belongs.
    if (m_view->IsRegionMode() != silence)
        m_view->SetRegionMode(silence);
    m_view->Refresh();
}

void SplitAppFrame::OnSplit(wxCommandEvent&) {
    AudioDocument* document = ShownDocument();
    if (!document)
        return;
    if (m_view->IsRegionMode()) {
        RunSplit(RangesBetweenRegions(m_view->GetRegions(), document->Duration()));
        m_splitPanel->SelectMode(SplitModeChecker::kEqualParts);
        return;
    }
    const CutLineList lines = m_view->GetCutLines();
    if (!lines.empty())
        RunSplit(RangesFromCutLines(lines, document->Duration()));
}

void SplitAppFrame::RunSplit(const SplitRangeList& ranges) {
    AudioDocument* document = ShownDocument();
    if (!document || ranges.empty())
        return;
    KeyboardReturn keyboard(this, m_view);
    wxDirDialog dialog(this, _("Choose a folder for saving files:"), wxString::FromUTF8(m_settings.GetSplitFolder()),
                       wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    // The GTK dialog does not take the name from its constructor.
    dialog.SetName("wxDirCtrl");
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    const std::string folder(dialog.GetPath().utf8_str());
    m_settings.SetSplitFolder(folder);
    StoreTags();

    ProgressRun progress(_("Splitting file..."), kSplitProgressPerPart * static_cast<int64_t>(ranges.size() + 1), true);
    std::vector<std::string> written;
    bool split = false;
    {
        FrameDisabler disabled(this, m_view);
        FrameOpenFiles openFiles(*this, m_services.documents);
        SplitEngine engine(m_services.writer, m_services.prompt);
        split = engine.WriteParts(*document, ranges, folder, progress.Sink(), written, &openFiles);
    }
    if (split)
        OpenResults(written, progress.Sink());
    else
        ShowMessage(_("Unable to split files."));
    // Writing closes documents whose files were replaced.
    if (m_services.documents.Count() == 0)
        ClearShown();
}

void SplitAppFrame::OpenResults(const std::vector<std::string>& paths, IProgressSink* progress) {
    KeyboardReturn keyboard(this, m_view);
    bool answer = true;
    if (m_settings.GetNeverShowOpenResultDialog()) {
        answer = m_settings.GetOpenResult();
    } else if (!paths.empty()) {
        OpenResultDlg dialog(this);
        dialog.ShowModal();
        answer = dialog.GetAnswer();
        m_settings.SetNeverShowOpenResultDialog(dialog.IsRememberChecked());
        m_settings.SetOpenResult(answer);
    }
    if (answer && !paths.empty())
        OpenFiles(paths, progress);
}

void SplitAppFrame::OnJoin(wxCommandEvent&) {
    std::vector<AudioDocument*> kept = CheckJoin(m_services.documents, m_fileList->GetIds(), m_services.prompt);
    if (kept.empty())
        return;
    KeyboardReturn keyboard(this, m_view);
    const bool wav = kept.front()->Info().formatKind == FormatKind::Wav;
    const std::string path =
        AskSavePath(wav ? "Untitled.wav" : "Untitled.mp3", wav ? _("Wave files (*.wav)|*.wav") : _("Mp3 files (*.mp3)|*.mp3"));
    if (path.empty())
        return;
    // Every open document takes part in the join, also one open under the output path: the join is
    // written beside that file and renamed over it, while the document's sources still read the
    // old one.
    AudioDocument* output = m_services.documents.FindByPath(path);

    ProgressRun progress(_("Merging files..."), kJoinProgressPerFile * static_cast<int64_t>(kept.size()), true);
    bool joined = false;
    {
        FrameDisabler disabled(this, m_view);
        joined = JoinDocuments(m_services.sources, m_services.writer, kept, path, progress.Sink());
    }
    if (!joined) {
        ShowMessage(_("Unable to join files."));
        return;
    }
    if (output) {
        // Its sound, changes included, is in the joined file now, which it shows from here on.
        output->SetModified(false);
        CloseDocument(output);
        OpenFiles({path}, nullptr);
    }
    OpenResults(output ? std::vector<std::string>() : std::vector<std::string>{path}, progress.Sink());
}
