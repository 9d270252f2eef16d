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

// The frame over the window's client area; closed adds the top side and its two corners.
void PaintFrame(wxDC& dc, const wxWindow& window, bool closed) {
    const wxSize size = window.GetClientSize();
    const int w = size.x;
    const int h = size.y;
    const auto corner = [&](const SkinImage& image, int x, int y) {
        const wxBitmap bitmap = LoadSkinBundle(image).GetBitmapFor(&window);
        if (bitmap.IsOk())
            dc.DrawBitmap(bitmap, x, y, true);
    };
    corner(skin_panel_corner_bl, 0, h - kCorner);
    corner(skin_panel_corner_br, w - kCorner, h - kCorner);
    if (closed) {
        corner(skin_panel_corner_tl, 0, 0);
        corner(skin_panel_corner_tr, w - kCorner, 0);
    }
    // Open at the top, the sides run up to the first row.
    const int top = closed ? kCorner : 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    Line(dc, {w - 1, top}, {w - 1, h - 6});
    Line(dc, {w - 7, h - 1}, {5, h - 1});
    Line(dc, {0, h - 7}, {0, top - 1});
    if (closed)
        Line(dc, {kCorner, 0}, {w - kCorner, 0});
    dc.SetBrush(wxBrush(SkinColours::kPageFrameInner));
    Line(dc, {w - 2, top}, {w - 2, h - 6});
    Line(dc, {w - 7, h - 2}, {5, h - 2});
    Line(dc, {1, h - 7}, {1, top - 1});
    if (closed)
        Line(dc, {kCorner, 1}, {w - kCorner, 1});
}

} // namespace

void PaintPageFrame(wxDC& dc, const wxWindow& page) { PaintFrame(dc, page, false); }

void PaintPanelFrame(wxDC& dc, const wxWindow& panel) { PaintFrame(dc, panel, true); }
