/*
 * Draws and runs the modal yes/no question about pre-recorded data, built on the skinned dialog
 * base. The constructor places both buttons and maps Enter and Escape to them, and RenderTexts
 * draws a bold heading over five explanation lines.
 */
#include "ui/UsePreRecordDlg.h"

#include "skin/SkinImages.h"
#include "ui/FlickFreeButton.h"

#include <wx/translation.h>

UsePreRecordDlg::UsePreRecordDlg(wxWindow* parent) : SkinnedDialog(parent, wxID_ANY, wxSize(380, 190)) {
    const wxSize size = GetClientSize();
    // The buttons are placed from the bottom-right corner. With a 380 x 190 client, Yes is at
    // (169, 155) and No at (272, 155); each is 93 wide, leaving 10 pixels between them and 15 to
    // the right edge.
    FlickFreeButton* yes = AddButton(kYesId, wxPoint(size.x - 211, size.y - 35), skin_button_yes_normal,
                                     skin_button_yes_pressed);
    AddButton(kNoId, wxPoint(size.x - 108, size.y - 35), skin_button_no_normal, skin_button_no_pressed);
    yes->SetDefault();
    SetAffirmativeId(kYesId);
    SetEscapeId(kNoId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(1); }, kYesId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(0); }, kNoId);
}

void UsePreRecordDlg::RenderTexts(wxDC& dc) {
    // A 10-pixel margin on each side; DrawText shrinks any line that would cross it.
    const int width = GetClientSize().x - 20;
    DrawText(dc, _("Do you want to add prerecorded data?"), wxPoint(10, 20), 10, true, width);
    const struct {
        const char* text;
        int y;
    } lines[] = {
        {wxTRANSLATE("Prerecorded data is data that is recorded by the program for"), 50},
        {wxTRANSLATE("several minutes before the recording was started."), 65},
        {wxTRANSLATE("When you press \"Yes\" the prerecorded data is automatically"), 90},
        {wxTRANSLATE("added to the beginning of the file. Pressing \"No\" means that"), 105},
        {wxTRANSLATE("the prerecorded data will not be added."), 120},
    };
    for (const auto& line : lines)
        DrawText(dc, wxGetTranslation(line.text), wxPoint(10, line.y), 8, false, width);
}
