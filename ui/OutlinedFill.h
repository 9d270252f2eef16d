#pragma once
// Fills a rectangle with a one-pixel outline in another colour, pixel-exact (two nested fills, so
// no smoothing softens the outline's edges).
#include <wx/dc.h>

inline void FillOutlined(wxDC& dc, const wxRect& rect, const wxColour& outline,
                         const wxColour& inside) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(outline));
    dc.DrawRectangle(rect);
    dc.SetBrush(wxBrush(inside));
    dc.DrawRectangle(wxRect(rect).Deflate(1));
}
