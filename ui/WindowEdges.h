#pragma once
// The resize border of a window without desktop decorations: within a few pixels of its edges
// (over whatever child is there) the pointer takes the matching resize cursor, and a press there
// hands the resize to the desktop. Nothing happens while the window is maximized.
#include <wx/cursor.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxTopLevelWindow;

class WindowEdges : public wxEventFilter {
public:
    static constexpr int kBorder = 4;

    explicit WindowEdges(wxTopLevelWindow* window);
    ~WindowEdges() override;
    WindowEdges(const WindowEdges&) = delete;
    WindowEdges& operator=(const WindowEdges&) = delete;

    // The WindowEdge bits of the border under screen point at; 0 inside it or off the window.
    int EdgesAt(wxPoint at) const;
    int FilterEvent(wxEvent& event) override;

private:
    wxTopLevelWindow* m_window;
    // The window whose cursor shows the border, and its own cursor to give back when the pointer
    // leaves the border.
    wxWeakRef<wxWindow> m_cursorWindow;
    wxCursor m_ownCursor;
};
