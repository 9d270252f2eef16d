// The main window's editing commands, silence, fades and normalize, playback and zoom, and the
// refresh that follows an edit.
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/FrameDisabler.h"
#include "app/ProgressRun.h"
#include "app/SplitAppFrame.h"
#include "editing/DocumentEditor.h"
#include "skin/SkinImages.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"
#include "ui/NormalizeDlg.h"
#include "ui/SetButtonImages.h"
#include "ui/SilenceDlg.h"
#include "ui/SplitModeChecker.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

constexpr int kFadeRange = 600;
constexpr int kNormalizeRangePerFile = 600;

void ShowMessage(const wxString& text) { wxMessageBox(text, _("Message"), wxOK | wxCENTRE); }

}  // namespace

// Runs the shared refresh after an edit that changes the length. The view length is updated first,
// so the new selection and cursor are set against the new length. A position of -1, which region
// deletion passes, sets both to -1. The split mode is reapplied last, because its cut lines or
// regions depend on the new content.
void SplitAppFrame::RefreshAfterEdit(int64_t position, bool ensureVisible) {
    m_currentEditor->UpdateViewLength();
    m_view->SetSelection(static_cast<double>(position), 0);
    m_view->SetCursorPosition(static_cast<double>(position));
    if (ensureVisible)
        m_currentEditor->EnsureCursorVisible(false);
    m_currentEditor->RefreshPeaks(false, true);
    RefreshFileRow();
    ReapplySplitMode();
}

// Serves both Undo and Redo, telling them apart by the event id, and does nothing when the history
// cannot go that way. The history returns the position to show. A negative position leaves the
// cursor and selection as they were, but the view still scrolls to the cursor.
void SplitAppFrame::OnUndo(wxCommandEvent& event) {
    AudioDocument* document = ShownDocument();
    if (!document)
        return;
    UndoHistory& history = document->History();
    if (event.GetId() == ID_UNDO ? !history.CanUndo() : !history.CanRedo())
        return;
    FrameDisabler disabled(this, m_view);
    const int64_t position = event.GetId() == ID_UNDO ? history.Undo() : history.Redo();
    m_currentEditor->UpdateViewLength();
    if (position >= 0) {
        m_view->SetCursorPosition(static_cast<double>(position));
        m_view->SetSelection(static_cast<double>(position), 0);
    }
    m_currentEditor->EnsureCursorVisible(false);
    m_currentEditor->RefreshPeaks(false, true);
    RefreshFileRow();
    ReapplySplitMode();
}

// Redo goes through OnUndo, which checks the id again to pick Redo and CanRedo.
void SplitAppFrame::OnRedo(wxCommandEvent& event) { OnUndo(event); }

// Returns true when there is nothing to copy (no document, region mode, or no selection). So false
// only means the clipboard refused the data. The view's start and length are truncated to whole
// positions and passed through Selection::Normalized before copying.
bool SplitAppFrame::Copy() {
    AudioDocument* document = ShownDocument();
    if (!document || m_view->IsRegionMode() || !m_view->HasSelection())
        return true;
    const GraphSelection selection = m_view->GetSelection();
    const Selection range = Selection::Normalized(static_cast<int64_t>(selection.start),
                                                  static_cast<int64_t>(selection.length));
    if (m_services.editing.CopyToClipboard(*document, range.start, range.length))
        return true;
    ShowMessage(_("Unable to copy to the clipboard."));
    return false;
}

void SplitAppFrame::OnCopy(wxCommandEvent&) { Copy(); }

// Region mode is refused here even though Delete handles regions, so Cut never removes marked
// regions.
void SplitAppFrame::OnCut(wxCommandEvent&) {
    if (!ShownDocument() || m_view->IsRegionMode())
        return;
    // The selection goes even when the clipboard could not take it; Undo brings it back.
    Copy();
    Delete();
}

void SplitAppFrame::OnDelete(wxCommandEvent&) { Delete(); }

// Works in one of two ways. In region mode, every marked region is removed at once and the marks
// are cleared. The refresh then runs without scrolling, and the split panel goes back to equal
// parts. Otherwise the normalized selection is deleted and the cursor lands at its start.
void SplitAppFrame::Delete() {
    AudioDocument* document = ShownDocument();
    if (!document)
        return;
    if (m_view->IsRegionMode()) {
        DocumentEditing::RemoveRegions(*document, m_view->GetRegions());
        m_view->ClearRegions();
        RefreshAfterEdit(-1, false);
        m_splitPanel->SelectMode(SplitModeChecker::kEqualParts);
        return;
    }
    if (!m_view->HasSelection())
        return;
    const GraphSelection selection = m_view->GetSelection();
    const Selection range = Selection::Normalized(static_cast<int64_t>(selection.start),
                                                  static_cast<int64_t>(selection.length));
    DocumentEditing::Delete(*document, range.start, range.length);
    RefreshAfterEdit(range.start);
}

// After the trim, the selection, cursor and view start all go back to 0, since the old positions
// referred to the untrimmed content.
void SplitAppFrame::OnTrim(wxCommandEvent&) {
    AudioDocument* document = ShownDocument();
    if (!document || m_view->IsRegionMode() || !m_view->HasSelection())
        return;
    const GraphSelection selection = m_view->GetSelection();
    DocumentEditing::Trim(*document, static_cast<int64_t>(selection.start), static_cast<int64_t>(selection.length));
    m_currentEditor->UpdateViewLength();
    m_view->SetSelection(0, 0);
    m_view->SetCursorPosition(0);
    m_view->SetViewStart(0);
    m_currentEditor->RefreshPeaks(false, true);
    RefreshFileRow();
    ReapplySplitMode();
}

// A negative cursor position means no paste point has been set, so the user is asked to click one.
// The paste reports its problems as a text, which is shown only when it is not empty. The refresh
// runs in both branches.
void SplitAppFrame::OnPaste(wxCommandEvent&) {
    AudioDocument* document = ShownDocument();
    if (!document)
        return;
    FrameDisabler disabled(this, m_view);
    const auto position = static_cast<int64_t>(m_view->GetCursorPosition());
    if (position < 0) {
        ShowMessage(_("Click at position where you want to paste the fragment."));
    } else {
        const PasteResult result = m_services.editing.PasteFromClipboard(*document, position);
        if (!result.message.empty())
            ShowMessage(wxString::FromUTF8(result.message));
    }
    RefreshAfterEdit(position);
}

// A fade keeps the length, so only the peaks and the split mode are refreshed, not the view length
// or the file row.
void SplitAppFrame::Fade(bool in) {
    AudioDocument* document = ShownDocument();
    if (!document || m_view->IsRegionMode() || !m_view->HasSelection())
        return;
    const GraphSelection selection = m_view->GetSelection();
    const Selection range = Selection::Normalized(static_cast<int64_t>(selection.start),
                                                  static_cast<int64_t>(selection.length));
    auto progress = std::make_unique<ProgressRun>(in ? _("Fade In...") : _("Fade Out..."), kFadeRange, true);
    FrameDisabler disabled(this, m_view);
    const std::string result =
        in ? m_services.gain.FadeInFragment(document, range.start, range.length, progress->Sink())
           : m_services.gain.FadeOutFragment(document, range.start, range.length, progress->Sink());
    // Closes the progress dialog before any error message box appears, while the frame stays
    // disabled until the function returns.
    progress.reset();
    if (!result.empty())
        ShowMessage(wxString::Format(in ? _("Unable to fade in fragment. %s") : _("Unable to fade out fragment. %s"),
                                     wxString::FromUTF8(result)));
    m_currentEditor->RefreshPeaks(false, true);
    ReapplySplitMode();
}

void SplitAppFrame::OnFadeIn(wxCommandEvent&) { Fade(true); }
void SplitAppFrame::OnFadeOut(wxCommandEvent&) { Fade(false); }

// Needs a placed cursor. The silence dialog returns the number of seconds, and 0 or less means it
// was cancelled. The position is read after the dialog closes.
void SplitAppFrame::OnInsertSilence(wxCommandEvent&) {
    AudioDocument* document = ShownDocument();
    if (!document || m_view->GetCursorPosition() < 0)
        return;
    KeyboardReturn keyboard(this, m_view);
    m_silenceDialog->Centre();
    const int seconds = m_silenceDialog->ShowModal();
    if (seconds <= 0)
        return;
    FrameDisabler disabled(this, m_view);
    const auto position = static_cast<int64_t>(m_view->GetCursorPosition());
    const std::string message = m_services.editing.InsertSilence(*document, m_services.silence, position, seconds);
    if (!message.empty())
        ShowMessage(wxString::FromUTF8(message));
    RefreshAfterEdit(position);
}

// Normalize: the dialog stays open over the disabled window and the view previews its level.

Selection SplitAppFrame::NormalizeRange(AudioDocument* document) {
    // Only the shown document, outside region mode, with apply-to-all off and a selection present,
    // uses its selection. Every other case, including every non-shown document during
    // apply-to-all, covers 0 up to the whole duration.
    if (document == ShownDocument() && !m_view->IsRegionMode() && !m_normalizeDialog->IsApplyToAll() &&
        m_view->HasSelection()) {
        const GraphSelection selection = m_view->GetSelection();
        return Selection::Normalized(static_cast<int64_t>(selection.start), static_cast<int64_t>(selection.length));
    }
    return {0, document->Duration()};
}

// Converts the detected gain from decibels to a linear factor, 10^(dB/20). For example, 6 dB gives
// about 1.995 and -6 dB about 0.501. An empty range, or a detection that returns no value, leaves
// the dialog and the preview untouched. The second preview argument is true only when just this
// document is being changed.
void SplitAppFrame::DetectNormalizeGain() {
    AudioDocument* document = ShownDocument();
    const Selection range = NormalizeRange(document);
    if (range.length <= 0)
        return;
    if (const std::optional<int> gain = m_services.gain.DetectGainForFragment(document, range.start, range.length)) {
        m_normalizeDialog->SetLevelDb(*gain);
        m_view->SetGainPreview(std::pow(10.0, *gain / 20.0), !m_normalizeDialog->IsApplyToAll());
    }
}

// The level is reset to 0 dB before the optional detection, so a failed detection shows 0. The
// dialog is shown modeless over the manually disabled frame, not through ShowModal.
void SplitAppFrame::OnNormalize(wxCommandEvent&) {
    if (!ShownDocument())
        return;
    m_normalizeDialog->SetLevelDb(0);
    if (m_normalizeDialog->IsAutoDetect())
        DetectNormalizeGain();
    // The dialog enables the window again when it closes.
    Disable();
    m_normalizeDialog->Centre();
    m_normalizeDialog->Show();
}

// An int of 1 turns the preview on at the dialog's level, detecting the level again first when
// auto-detect is on. Any other value sets the factor back to 1.0, which is unity gain.
void SplitAppFrame::OnNormalizePreview(wxCommandEvent& event) {
    if (!ShownDocument())
        return;
    if (event.GetInt() == 1) {
        if (m_normalizeDialog->IsAutoDetect())
            DetectNormalizeGain();
        m_view->SetGainPreview(std::pow(10.0, m_normalizeDialog->GetLevelDb() / 20.0),
                               !m_normalizeDialog->IsApplyToAll());
    } else {
        m_view->SetGainPreview(1.0, false);
    }
}

// Only an int of 1, the apply answer, changes anything. The shown document is always in the set.
// Each document's editor refreshes its peaks with the second argument false, and the shown one is
// refreshed again with true after the progress closes.
void SplitAppFrame::OnNormalizeClosed(wxCommandEvent& event) {
    KeyboardReturn keyboard(this, m_view);
    AudioDocument* shown = ShownDocument();
    if (event.GetInt() != 1 || !shown)
        return;
    FrameDisabler disabled(this, m_view);
    // Each document once, in a fixed order; one being recorded into is left to grow.
    std::set<AudioDocument*> documents{shown};
    if (m_normalizeDialog->IsApplyToAll())
        for (size_t i = 0; i < m_services.documents.Count(); ++i)
            if (!BeingRecorded(*m_services.documents.At(i)))
                documents.insert(m_services.documents.At(i));
    const int level = m_normalizeDialog->GetLevelDb();
    const bool autoDetect = m_normalizeDialog->IsAutoDetect();
    {
        // The range grows with the number of files, so three documents give 3 × 600 = 1800.
        ProgressRun progress(_("Normalize..."), kNormalizeRangePerFile * static_cast<int64_t>(documents.size()), true);
        for (AudioDocument* document : documents) {
            const Selection range = NormalizeRange(document);
            if (range.length <= 0)
                continue;
            const std::string result = m_services.gain.NormalizeFragment(document, range.start, range.length, level,
                                                                          autoDetect, progress.Sink());
            if (!result.empty())
                ShowMessage(wxString::Format(_("Unable to normalize file. %s"), wxString::FromUTF8(result)));
            if (DocumentEditor* editor = document->Editor())
                editor->RefreshPeaks(false, false);
        }
    }
    m_currentEditor->RefreshPeaks(false, true);
    ReapplySplitMode();
}

// Counts the pixel columns to the right of the visible part before zooming. For example, a total
// of 60000, a view start of 50000 and 9000 visible leave 1000 ms. At 200 ms per pixel that is 5
// columns, under 10, so while Busy() holds the view jumps to the end after the zoom.
void SplitAppFrame::OnZoom(wxCommandEvent& event) {
    if (!m_currentEditor)
        return;
    const double msPerPixel = m_currentEditor->MsPerPixel();
    const int64_t columnsAfter = static_cast<int64_t>(
        (m_view->GetTotalLength() - m_view->GetViewStart() - m_view->GetVisibleLength()) / msPerPixel);
    if (event.GetId() == ID_ZOOM_IN)
        m_currentEditor->ZoomIn(m_player.IsPlaying());
    else
        m_currentEditor->ZoomOut(m_player.IsPlaying());
    if (Busy() && columnsAfter < 10) {
        // A growing recording keeps its end in sight.
        m_view->SetViewStart(std::max<int64_t>(0, m_view->GetTotalLength() - m_view->GetVisibleLength()));
        m_currentEditor->RefreshPeaks(true, true);
    }
}

// Playback.

void SplitAppFrame::OnPlay(wxCommandEvent&) {
    // One command toggles, by the player's current state.
    if (!ShownDocument())
        return;
    if (m_player.IsPlaying())
        StopPlaying();
    else
        StartPlaying();
}

// Nothing happens when the player refuses the document or Play returns a negative position.
// Playing starts at the cursor, or at 0 when no cursor is placed. The play timer is not started
// here; the Started news starts it.
void SplitAppFrame::StartPlaying() {
    // Returns at once: the player's news (OnPlaybackNews) moves the play cursor and ends the
    // playing look.
    AudioDocument* document = ShownDocument();
    if (!document || !m_player.SetDocument(document))
        return;
    const double cursor = m_view->GetCursorPosition();
    m_player.Seek(cursor >= 0 ? static_cast<int64_t>(cursor) : 0);
    m_player.SetVolume(m_settings.GetVolume());
    const int64_t position = m_player.Play();
    if (position < 0)
        return;
    SetPlayLook(true);
    m_view->SetCursorBlink(false);
    m_view->EnableHoverTime(false);
    m_currentEditor->FollowPlayback(position, true);
}

// The timer is stopped first, so no tick reads the position of a stopped player. Then the cursor
// blink and hover time come back.
void SplitAppFrame::StopPlaying() {
    m_playTimer.Stop();
    m_player.Stop();
    m_view->SetCursorBlink(true);
    m_view->EnableHoverTime(true);
    SetPlayLook(false);
}

void SplitAppFrame::OnPlaybackNews(wxThreadEvent& event) {
    // News of a playback that was replaced or stopped since is old.
    if (static_cast<uint64_t>(event.GetExtraLong()) != m_player.CurrentPlayback())
        return;
    switch (static_cast<PlaybackNews>(event.GetInt())) {
    case PlaybackNews::Started:
        if (m_player.IsPlaying() && m_currentEditor) {
            m_currentEditor->FollowPlayback(event.GetPayload<int64_t>(), true);
            // A 40 ms period gives 25 follow steps per second.
            m_playTimer.Start(40);
        }
        break;
    case PlaybackNews::Failed:
    case PlaybackNews::Ended:
        StopPlaying();
        break;
    }
}

void SplitAppFrame::SetPlayLook(bool playing) {
    static const SkinImage* const kPlay[4] = {&skin_tool_play_normal, &skin_tool_play_pressed, &skin_tool_play_hover,
                                              &skin_tool_play_disabled};
    // m_menus[2] is the menu that holds the Play item. The tool tip and the menu text switch to
    // Stop while playing.
    SetSwitchLook(ID_PLAY, m_menus[2], playing, kPlay, playing ? _("Stop Playing (Ctrl+P)") : _("Play (Ctrl+P)"),
                  playing ? _("Stop Playing\tCtrl+P") : _("Play\tCtrl+P"));
}

// With no editor, only the timer and the blink are reset. After an edit to the playing document,
// the tick just reseeks to the cursor. A position of -1 stops playback only once the player
// reports it is not playing; until then the tick waits.
void SplitAppFrame::OnPlayTimer(wxTimerEvent&) {
    if (!m_currentEditor) {
        m_playTimer.Stop();
        m_view->SetCursorBlink(true);
        return;
    }
    const double cursor = m_view->GetCursorPosition();
    if (m_player.EditListChanged()) {
        // The shown document was edited: what plays now is the new edit list, from the cursor.
        m_player.Seek(cursor >= 0 ? static_cast<int64_t>(cursor) : 0);
        return;
    }
    const int64_t position = m_player.GetPosition();
    if (position == -1) {
        if (!m_player.IsPlaying())
            StopPlaying();
        return;
    }
    // The bounds are inclusive. With a view start of 1000 and 5000 visible, a cursor from 1000 to
    // 6000 counts as in sight, and only then, and when the user is not scrolling, does the view
    // follow.
    const bool cursorInSight = cursor >= static_cast<double>(m_view->GetViewStart()) &&
                               cursor <= static_cast<double>(m_view->GetViewStart() + m_view->GetVisibleLength());
    m_currentEditor->FollowPlayback(position, cursorInSight && !m_view->IsScrolling());
}

void SplitAppFrame::OnCursorChanged(wxCommandEvent& event) {
    // Skipped so other handlers of the cursor change still get it. An int of -1 means no cursor,
    // which does not move the playback.
    event.Skip();
    if (m_player.IsPlaying() && event.GetInt() != -1)
        m_player.Seek(event.GetInt());
}

void SplitAppFrame::OnGraphScrolled(wxCommandEvent& event) {
    // Skipped so the scroll reaches its other handlers as well, and the peaks are redrawn for the
    // newly visible part.
    event.Skip();
    if (m_currentEditor)
        m_currentEditor->RefreshPeaks(true, true);
}
