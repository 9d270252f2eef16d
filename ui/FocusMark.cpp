/*
 * Draws the focus frame of skinned controls, and makes a window repaint when it gains or loses
 * focus so its painting can add or drop that frame.
 */
#include "ui/FocusMark.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/window.h>

void DrawFocusMark(wxDC& dc, const wxRect& rect) {
    wxRect inside = rect;
    inside.Deflate(1);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.DrawRectangle(inside);
    // Black dots over the white line leave white in their gaps.
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(inside);
}

void RepaintOnFocusChange(wxWindow* window) {
    const auto repaint = [window](wxFocusEvent& event) {
        window->Refresh();
        event.Skip();
    };
    window->Bind(wxEVT_SET_FOCUS, repaint);
    window->Bind(wxEVT_KILL_FOCUS, repaint);
}
