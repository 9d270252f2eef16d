/*
 * A small modal dialog with a two-character number box, Ok and Cancel. Ok, Enter in the box,
 * Cancel and Escape all end through EndModal, with the seconds or -1.
 */
#include "ui/SilenceDlg.h"

#include "skin/SkinImages.h"
#include "ui/FilteredInputBox.h"

#include <wx/translation.h>

SilenceDlg::SilenceDlg(wxWindow* parent, int initialSeconds)
    : SkinnedDialog(parent, wxID_ANY, wxSize(335, 95)) {
    const wxSize size = GetClientSize();
    AddButton(kOkId, wxPoint(size.x - 215, size.y - 30), skin_button_ok_normal,
              skin_button_ok_pressed);
    AddButton(kCancelId, wxPoint(size.x - 105, size.y - 30), skin_button_cancel_normal,
              skin_button_cancel_pressed);
    m_seconds = new SpecInputBox(this, kSecondsId, wxString::Format("%d", initialSeconds),
                                 wxPoint(255, 28), wxSize(40, 20),
                                 wxTE_RIGHT | wxTE_PROCESS_ENTER);
    m_seconds->SetMode(SpecInputBox::kNumber);
    // Two characters bound the result: it is at most 99.
    m_seconds->SetMaxLength(2);
    // Escape then acts as the Cancel button, whose handler ends with -1.
    SetEscapeId(kCancelId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWithSeconds(); }, kOkId);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EndWithSeconds(); }, kSecondsId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(-1); }, kCancelId);
}

int SilenceDlg::ShowModal() {
    m_seconds->SetFocus();
    m_seconds->SelectAll();
    return SkinnedDialog::ShowModal();
}

void SilenceDlg::EndWithSeconds() {
    long seconds = 0;
    // An empty or non-numeric box fails ToLong and gives -1, the same value as Cancel, so callers
    // cannot tell the two apart.
    EndModal(m_seconds->GetValue().ToLong(&seconds) ? static_cast<int>(seconds) : -1);
}

void SilenceDlg::RenderTexts(wxDC& dc) {
    // The text ends before the seconds box.
    DrawText(dc, _("Specify the duration of silence in seconds"), wxPoint(10, 30), 10, false,
             m_seconds->GetPosition().x - 14);
    // "sec" sits to the right of the box, which ends at x = 295.
    DrawText(dc, _("sec"), wxPoint(303, 30), 10);
}
