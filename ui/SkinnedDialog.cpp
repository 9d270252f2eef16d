/*
 * Gives the small question dialogs their shared skinned drawing and buttons. The constructor
 * creates a borderless dialog and routes every paint through a buffered DC into Render. Render
 * draws the frame first, then the subclass's texts over it. Subclasses use AddButton for their
 * skinned buttons and DrawText for their lines, which shrinks text that would overrun its width.
 */
#include "ui/SkinnedDialog.h"

#include "ui/DesktopWindow.h"
#include "ui/FlickFreeButton.h"
#include "ui/OutlinedFill.h"
#include "ui/SetButtonImages.h"
#include "ui/SkinColours.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

SkinnedDialog::SkinnedDialog(wxWindow* parent, wxWindowID id, wxSize size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxString(), wxDefaultPosition, size, wxBORDER_NONE);
    AskNoDecorations(this);
    Bind(wxEVT_PAINT, &SkinnedDialog::OnPaint, this);
    // Erasing is a no-op: the buffered paint covers every pixel, so an erase would only add
    // flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void SkinnedDialog::Render(wxDC& dc) {
    RenderFrame(dc);
    // Texts are drawn without a filled box behind them, so the framed panel colour shows through.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    RenderTexts(dc);
}

void SkinnedDialog::RenderFrame(wxDC& dc) {
    const wxRect all(GetClientSize());
    FillOutlined(dc, all, SkinColours::kDialogFrameOuter, SkinColours::kDialogFrameInner);
    // The two FillOutlined calls stack two one-pixel rings: the outer colour at the edge, then the
    // inner colour one pixel in, around a panel-coloured fill.
    FillOutlined(dc, wxRect(all).Deflate(1), SkinColours::kDialogFrameInner, SkinColours::kPanel);
}

void SkinnedDialog::DrawText(wxDC& dc, const wxString& text, wxPoint position, int pointSize,
                             bool bold, int maxWidth, const wxColour& colour) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(pointSize);
    if (bold)
        font.MakeBold();
    dc.SetFont(font);
    // Each pass that is still too wide sets the font half a point smaller. For example, at 8
    // points it tries 7.5, then 7, down to 6 at the least, and keeps the last size even if the
    // text still overruns. A maxWidth of 0 skips the loop.
    for (double size = pointSize; maxWidth > 0 && size > 6 && dc.GetTextExtent(text).x > maxWidth;
         size -= 0.5) {
        font.SetFractionalPointSize(size - 0.5);
        dc.SetFont(font);
    }
    dc.SetTextForeground(colour);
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
