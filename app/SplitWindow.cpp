/*
 * Keeps the splitter from ever collapsing a pane, paints its sash itself, and turns a left press
 * on a disabled first pane into an open request posted to the parent. The constructor binds the
 * handlers. OnLeftDown hands the press to OnPress and passes it on to the splitter's own handling
 * only when OnPress declines it, so dragging the sash keeps working.
 */
#include "app/SplitWindow.h"

#include <wx/dc.h>

wxDEFINE_EVENT(wxEVT_OPEN_REQUEST, wxCommandEvent);

namespace {

const wxColour kDarkLine(35, 39, 44);
const wxColour kLightLine(145, 147, 151);

}  // namespace

SplitWindow::SplitWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxSplitterWindow(parent, id, pos, size, wxSP_NOBORDER | wxSP_LIVE_UPDATE, "splitter") {
    // Never unsplit: double clicks on the sash do nothing.
    Bind(wxEVT_SPLITTER_DOUBLECLICKED, [](wxSplitterEvent& event) { event.Veto(); });
    // Vetoing the unsplit event as well covers a drag to the edge, and the minimum pane size of 1
    // keeps a drag from shrinking either pane to nothing.
    Bind(wxEVT_SPLITTER_UNSPLIT, [](wxSplitterEvent& event) { event.Veto(); });
    // An empty handler that does not skip swallows double clicks on the splitter itself.
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
    SetMinimumPaneSize(1);
    Bind(wxEVT_LEFT_DOWN, &SplitWindow::OnLeftDown, this);
}

void SplitWindow::OnLeftDown(wxMouseEvent& event) {
    // A handled press is consumed; a declined one is skipped so the base class can still start a
    // sash drag.
    if (!OnPress(event.GetPosition()))
        event.Skip();
}

bool SplitWindow::OnPress(const wxPoint& point) {
    wxWindow* view = GetWindow1();
    // A disabled first pane stands for the empty view. An enabled pane, or a press outside its
    // rectangle such as on the sash, is left to the splitter.
    if (!view || view->IsEnabled() || !view->GetRect().Contains(point))
        return false;
    // The request is queued rather than processed, so whatever opens the files runs after this
    // mouse handler has returned.
    wxQueueEvent(GetParent()->GetEventHandler(), new wxCommandEvent(wxEVT_OPEN_REQUEST, GetId()));
    return true;
}

void SplitWindow::DrawSash(wxDC& dc) {
    if (!IsSplit())
        return;
    const int position = GetSashPosition();
    const int thickness = GetSashSize();
    const wxSize size = GetClientSize();
    // Horizontal mode stacks the panes, so the sash is a full-width band. For example, position
    // 200 and thickness 6 in a 400-wide client give the rectangle (0, 200, 400, 6).
    const wxRect sash = GetSplitMode() == wxSPLIT_HORIZONTAL ? wxRect(0, position, size.x, thickness)
                                                              : wxRect(position, 0, thickness, size.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_sashColour));
    dc.DrawRectangle(sash);
    const bool horizontal = GetSplitMode() == wxSPLIT_HORIZONTAL;
    // Along both long edges: a dark line, and a light one just inside it.
    for (int i = 0; i < 2; ++i) {
        dc.SetPen(wxPen(i == 0 ? kDarkLine : kLightLine));
        if (horizontal) {
            // GetRight is inclusive and DrawLine leaves out its end point, hence the +1 to reach
            // the last pixel. Pass i=0 draws the outermost rows, and pass i=1 the rows one pixel
            // inward.
            dc.DrawLine(sash.x, sash.y + i, sash.GetRight() + 1, sash.y + i);
            dc.DrawLine(sash.x, sash.GetBottom() - i, sash.GetRight() + 1, sash.GetBottom() - i);
        } else {
            dc.DrawLine(sash.x + i, sash.y, sash.x + i, sash.GetBottom() + 1);
            dc.DrawLine(sash.GetRight() - i, sash.y, sash.GetRight() - i, sash.GetBottom() + 1);
        }
    }
}
