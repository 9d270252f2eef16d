#include "ui/SkinnedDialog.h"

#include "ui/FlickFreeButton.h"
#include "ui/SetButtonImages.h"
#include "ui/SkinColours.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

SkinnedDialog::SkinnedDialog(wxWindow* parent, wxWindowID id, wxSize size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxString(), wxDefaultPosition, size, wxBORDER_NONE);
    Bind(wxEVT_PAINT, &SkinnedDialog::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void SkinnedDialog::Render(wxDC& dc) {
    // The frame's two lines as nested fills: pixel-exact, with no smoothing of line edges.
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(SkinColours::kDialogFrameOuter));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(wxBrush(SkinColours::kDialogFrameInner));
    dc.DrawRectangle(1, 1, size.x - 2, size.y - 2);
    dc.SetBrush(wxBrush(SkinColours::kPanel));
    dc.DrawRectangle(2, 2, size.x - 4, size.y - 4);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    RenderTexts(dc);
}

void SkinnedDialog::DrawText(wxDC& dc, const wxString& text, wxPoint position, int pointSize,
                             bool bold) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(pointSize);
    if (bold)
        font.MakeBold();
    dc.SetFont(font);
    dc.SetTextForeground(SkinColours::kDialogText);
    dc.DrawText(text, position);
}

FlickFreeButton* SkinnedDialog::AddButton(wxWindowID id, wxPoint position, const SkinImage& normal,
                                          const SkinImage& pressed) {
    auto* button = new FlickFreeButton(this, id, position, wxSize(93, 20));
    SetButtonImages(button, &normal, &pressed);
    return button;
}

void SkinnedDialog::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}
