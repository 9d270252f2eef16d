/*
 * Registered as an application-wide event filter for its whole lifetime, it sees every mouse
 * motion and left press, keeps those aimed at descendants of its own window, and maps the screen
 * point to border edges with EdgesAt. Motion puts a resize cursor on the child under the pointer
 * and remembers that child's own cursor for later; a left press on the border starts the desktop
 * resize and consumes the event.
 */
#include "ui/WindowEdges.h"

#include "ui/DesktopWindow.h"

#include <wx/toplevel.h>

namespace {

// Edges combine as bits, so a corner hits a diagonal case; a lone top or bottom bit, like any
// other value, falls to the vertical cursor.
wxStockCursor CursorFor(int edges) {
    switch (edges) {
    case kEdgeLeft | kEdgeTop:
    case kEdgeRight | kEdgeBottom: return wxCURSOR_SIZENWSE;
    case kEdgeRight | kEdgeTop:
    case kEdgeLeft | kEdgeBottom: return wxCURSOR_SIZENESW;
    case kEdgeLeft:
    case kEdgeRight: return wxCURSOR_SIZEWE;
    default: return wxCURSOR_SIZENS;
    }
}

}  // namespace

WindowEdges::WindowEdges(wxTopLevelWindow* window) : m_window(window) { wxEvtHandler::AddFilter(this); }

WindowEdges::~WindowEdges() { wxEvtHandler::RemoveFilter(this); }

int WindowEdges::EdgesAt(wxPoint at) const {
    if (m_window->IsMaximized() || m_window->IsFullScreen())
        return 0;
    const wxRect outer = m_window->GetScreenRect();
    if (!outer.Contains(at))
        return 0;
    int edges = 0;
    // Example: for a window at x 100 that is 200 wide, GetRight is 299, so columns 100 to 103 are
    // left border and 296 to 299 right border; hence the + 1.
    if (at.x < outer.x + kBorder)
        edges |= kEdgeLeft;
    else if (at.x >= outer.GetRight() + 1 - kBorder)
        edges |= kEdgeRight;
    if (at.y < outer.y + kBorder)
        edges |= kEdgeTop;
    else if (at.y >= outer.GetBottom() + 1 - kBorder)
        edges |= kEdgeBottom;
    return edges;
}

int WindowEdges::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_MOTION && type != wxEVT_LEFT_DOWN)
        return Event_Skip;
    auto* target = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!target || wxGetTopLevelParent(target) != m_window)
        return Event_Skip;
    auto& mouse = static_cast<wxMouseEvent&>(event);
    const wxPoint at = target->ClientToScreen(mouse.GetPosition());
    // While the button is held during motion the border counts as absent, so the cursor is given
    // back rather than reapplied mid-drag.
    const int edges = mouse.LeftIsDown() && type == wxEVT_MOTION ? 0 : EdgesAt(at);
    if (type == wxEVT_LEFT_DOWN) {
        if (!edges)
            return Event_Skip;
        BeginWindowResize(m_window, edges, at);
        return Event_Processed;
    }
    // The remembered cursor goes back when the pointer leaves the border or moves onto another
    // child; the weak reference becomes null if that child is destroyed.
    if (m_cursorWindow && (!edges || m_cursorWindow != target)) {
        m_cursorWindow->SetCursor(m_ownCursor);
        m_cursorWindow = nullptr;
    }
    if (edges) {
        if (!m_cursorWindow) {
            m_ownCursor = target->GetCursor();
            m_cursorWindow = target;
        }
        target->SetCursor(wxCursor(CursorFor(edges)));
    }
    return Event_Skip;
}
