/*
 * Builds the normalize dialog and turns each change of its controls into a preview event for the
 * parent. OK and Cancel both go through Finish, which hides the dialog and reports the result. The
 * getters read the controls directly, so they reflect the current state at any time.
 */
#include "ui/NormalizeDlg.h"

#include "skin/SkinImages.h"
#include "ui/DesktopWindow.h"
#include "ui/FlickFreeButton.h"
#include "ui/SilenceDurationSlider.h"

#include <wx/checkbox.h>
#include <wx/translation.h>

wxDEFINE_EVENT(wxEVT_NORMALIZE_PREVIEW, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_NORMALIZE_CLOSED, wxCommandEvent);

NormalizeDlg::NormalizeDlg(wxWindow* parent)
    : SkinnedDialog(parent, kId, wxSize(324, 180)) {
    const wxSize size = GetClientSize();
    m_autoDetect = new wxCheckBox(this, kAutoDetectId, wxString(), wxPoint(15, 20));
    m_applyToAll = new wxCheckBox(this, kApplyToAllId, wxString(), wxPoint(15, 105));
    m_slider = new SilenceDurationSlider(this, kSliderId, wxPoint(12, 40), wxSize(300, 44));
    // The level runs from -40 to +40 dB and starts at 0. It starts disabled to match the
    // auto-detect box, which is checked just below.
    m_slider->SetRange(-40, 40);
    m_slider->SetValue(0);
    m_slider->SetUnit("dB");
    m_slider->SetTitled(false);
    m_slider->SetLabelOffsets(9, 2, 5);
    m_slider->Enable(false);
    m_autoDetect->SetValue(true);
    AddButton(kOkId, wxPoint(size.x - 215, size.y - 35), skin_button_ok_normal,
              skin_button_ok_pressed)
        ->SetDefault();
    AddButton(kCancelId, wxPoint(size.x - 105, size.y - 35), skin_button_cancel_normal,
              skin_button_cancel_pressed);
    SetAffirmativeId(kOkId);
    SetEscapeId(kCancelId);

    // The slider is usable exactly while automatic detection is off.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_slider->Enable(!m_autoDetect->IsChecked());
        SendToParent(wxEVT_NORMALIZE_PREVIEW, 1);
    }, kAutoDetectId);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SendToParent(wxEVT_NORMALIZE_PREVIEW, 1); },
         kApplyToAllId);
    Bind(wxEVT_SLIDER_VALUE_CHANGED,
         [this](wxCommandEvent&) { SendToParent(wxEVT_NORMALIZE_PREVIEW, 1); }, kSliderId);
    // The show event also comes when the dialog is hidden, so Hide in Finish raises a preview
    // update too. Skip lets the base handling of the event run.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        SendToParent(wxEVT_NORMALIZE_PREVIEW, 1);
        event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, kOkId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, kCancelId);
    Bind(wxEVT_LEFT_DOWN, &NormalizeDlg::OnLeftDown, this);
}

// Falls back to 0 dB without a slider.
int NormalizeDlg::GetLevelDb() const { return m_slider ? m_slider->GetValue() : 0; }

void NormalizeDlg::SetLevelDb(int level) {
    if (m_slider)
        m_slider->SetValue(level);
}

// Without its box, auto-detect counts as on; apply-to-all without its box counts as off.
bool NormalizeDlg::IsAutoDetect() const { return !m_autoDetect || m_autoDetect->IsChecked(); }

bool NormalizeDlg::IsApplyToAll() const { return m_applyToAll && m_applyToAll->IsChecked(); }

// The parent sees three events in order: a preview update from Hide, then the closed result, then
// preview 0, so the preview ends only after the answer is known.
void NormalizeDlg::Finish(bool applied) {
    if (GetParent())
        GetParent()->Enable(true);
    Hide();
    SendToParent(wxEVT_NORMALIZE_CLOSED, applied ? 1 : 0);
    SendToParent(wxEVT_NORMALIZE_PREVIEW, 0);
}

void NormalizeDlg::SendToParent(const wxEventType& type, int value) {
    if (!GetParent())
        return;
    // ProcessEvent runs the parent's handlers before this returns. The event carries the dialog's
    // id and the value.
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(value);
    GetParent()->GetEventHandler()->ProcessEvent(event);
}

// A press on the dialog background starts moving the window. Skip lets other handlers still get
// the press.
void NormalizeDlg::OnLeftDown(wxMouseEvent& event) {
    BeginWindowMove(this, ClientToScreen(event.GetPosition()));
    event.Skip();
}

// The checkbox labels are empty; these texts stand beside the boxes at their rows (20 and 105).
void NormalizeDlg::RenderTexts(wxDC& dc) {
    DrawText(dc, _("Automatically detect volume level"), wxPoint(35, 20), 8, true);
    DrawText(dc, _("Apply to all open files"), wxPoint(35, 105), 8, true);
}
