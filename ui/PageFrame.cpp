#include "ui/PageFrame.h"

#include "skin/SkinImages.h"
#include "ui/SkinColours.h"

#include <wx/dc.h>
#include <wx/window.h>

namespace {

constexpr int kCorner = 6;

// A line one pixel wide from its first point toward its second, the second not drawn; filled as a
// rectangle so that it is pixel-exact.
void Line(wxDC& dc, wxPoint from, wxPoint to) {
    const wxPoint step(to.x > from.x ? 1 : (to.x < from.x ? -1 : 0),
                       to.y > from.y ? 1 : (to.y < from.y ? -1 : 0));
    const wxPoint last = to - step;
    dc.DrawRectangle(wxRect(from, last));
}

} // namespace

void PaintPageFrame(wxDC& dc, const wxWindow& page) {
    const wxSize size = page.GetClientSize();
    const int w = size.x;
    const int h = size.y;
    const wxBitmap bottomLeft = LoadSkinBundle(skin_panel_corner_bl).GetBitmapFor(&page);
    const wxBitmap bottomRight = LoadSkinBundle(skin_panel_corner_br).GetBitmapFor(&page);
    if (bottomLeft.IsOk())
        dc.DrawBitmap(bottomLeft, 0, h - kCorner, true);
    if (bottomRight.IsOk())
        dc.DrawBitmap(bottomRight, w - kCorner, h - kCorner, true);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    Line(dc, {w - 1, 0}, {w - 1, h - 6});
    Line(dc, {w - 7, h - 1}, {5, h - 1});
    Line(dc, {0, h - 7}, {0, -1});
    dc.SetBrush(wxBrush(SkinColours::kPageFrameInner));
    Line(dc, {w - 2, 0}, {w - 2, h - 6});
    Line(dc, {w - 7, h - 2}, {5, h - 2});
    Line(dc, {1, h - 7}, {1, -1});
}
