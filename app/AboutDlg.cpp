/*
 * Builds the About box on the skinned dialog. The constructor places the Close button from the
 * client size and makes both the button and Escape end the modal loop. RenderTexts draws the
 * picture at the top right, then the bold title with the version.
 */
#include "app/AboutDlg.h"

#include "skin/SkinImages.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/translation.h>

namespace {

const wxSize kSize(400, 200);
const wxColour kTitleColour(219, 223, 233);
constexpr const char* kVersion = "3.0";
// The picture's distance from the right edge and from the top.
constexpr int kPictureMargin = 25;

}  // namespace

AboutDlg::AboutDlg(wxWindow* parent)
    : SkinnedDialog(parent, wxID_ANY, kSize), m_picture(LoadSkinBundle(skin_about_picture)) {
    SetTitle(_("Product information."));
    const wxSize size = GetClientSize();
    AddButton(kCloseId, wxPoint(size.x - 113, size.y - 40), skin_about_close_normal, skin_about_close_pressed);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(0); }, kCloseId);
    SetEscapeId(kCloseId);
    CentreOnScreen();
}

void AboutDlg::RenderTexts(wxDC& dc) {
    const wxSize picture = m_picture.GetDefaultSize();
    // The picture's right edge sits kPictureMargin in from the client's right edge. For a client
    // 400 wide and a picture 100 wide, x = 400 - 25 - 100 = 275.
    dc.DrawBitmap(m_picture.GetBitmapFor(this), GetClientSize().x - kPictureMargin - picture.x, kPictureMargin, true);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(10);
    dc.SetFont(font.Bold());
    dc.SetTextForeground(kTitleColour);
    dc.DrawText(wxString::Format(_("Cadenzo v.%s"), kVersion), 30, 20);
}
