/*
 * A yes/no dialog about opening result files, with a "remember" box. Both buttons go through
 * Answer, which stores the choice before ending the modal loop.
 */
#include "ui/OpenResultDlg.h"

#include "skin/SkinImages.h"
#include "ui/FlickFreeButton.h"

#include <wx/checkbox.h>
#include <wx/translation.h>

OpenResultDlg::OpenResultDlg(wxWindow* parent)
    : SkinnedDialog(parent, wxID_ANY, wxSize(380, 100)) {
    const wxSize size = GetClientSize();
    // The buttons sit right-aligned 103 px apart and 30 px above the bottom edge.
    FlickFreeButton* yes = AddButton(kYesId, wxPoint(size.x - 206, size.y - 30),
                                     skin_button_yes_normal, skin_button_yes_pressed);
    AddButton(kNoId, wxPoint(size.x - 103, size.y - 30), skin_button_no_normal,
              skin_button_no_pressed);
    // Created without a label; RenderTexts draws its text at x 30.
    m_remember = new wxCheckBox(this, kRememberId, wxString(), wxPoint(10, size.y - 23));
    yes->SetDefault();
    SetAffirmativeId(kYesId);
    SetEscapeId(kNoId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Answer(true); }, kYesId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Answer(false); }, kNoId);
}

bool OpenResultDlg::IsRememberChecked() const { return m_remember->IsChecked(); }

// The same exit code is used for both answers; m_answer is what tells them apart.
void OpenResultDlg::Answer(bool yes) {
    m_answer = yes;
    EndModal(0);
}

void OpenResultDlg::RenderTexts(wxDC& dc) {
    DrawText(dc, _("Do you want to open result files?"), wxPoint(10, 28), 10, true);
    DrawText(dc, _("Remember the answer"), wxPoint(30, 77), 8);
}
