#include "ui/DesktopWindow.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace {

GtkWindow* ToolkitWindow(wxTopLevelWindow* window) { return GTK_WINDOW(window->GetHandle()); }

// The button pressed in the event being handled; the first button outside of one.
int PressedButton() {
    guint button = 1;
    if (GdkEvent* current = gtk_get_current_event()) {
        gdk_event_get_button(current, &button);
        gdk_event_free(current);
    }
    return static_cast<int>(button);
}

GdkWindowEdge ToolkitEdge(int edges) {
    switch (edges) {
    case kEdgeLeft | kEdgeTop: return GDK_WINDOW_EDGE_NORTH_WEST;
    case kEdgeRight | kEdgeTop: return GDK_WINDOW_EDGE_NORTH_EAST;
    case kEdgeLeft | kEdgeBottom: return GDK_WINDOW_EDGE_SOUTH_WEST;
    case kEdgeRight | kEdgeBottom: return GDK_WINDOW_EDGE_SOUTH_EAST;
    case kEdgeLeft: return GDK_WINDOW_EDGE_WEST;
    case kEdgeRight: return GDK_WINDOW_EDGE_EAST;
    case kEdgeTop: return GDK_WINDOW_EDGE_NORTH;
    default: return GDK_WINDOW_EDGE_SOUTH;
    }
}

}  // namespace

void AskNoDecorations(wxTopLevelWindow* window) {
    // The toolkit would otherwise ask for a border and resize handles without a title, which
    // window managers answer with a full title bar of their own above ours.
    window->m_gdkDecor = 0;
    gtk_window_set_decorated(ToolkitWindow(window), FALSE);
}

void BeginWindowMove(wxTopLevelWindow* window, wxPoint at) {
    gtk_window_begin_move_drag(ToolkitWindow(window), PressedButton(), at.x, at.y, gtk_get_current_event_time());
}

void BeginWindowResize(wxTopLevelWindow* window, int edges, wxPoint at) {
    gtk_window_begin_resize_drag(ToolkitWindow(window), ToolkitEdge(edges), PressedButton(), at.x, at.y,
                                 gtk_get_current_event_time());
}

void UseActivationToken(wxTopLevelWindow* window, const wxString& token) {
    if (!token.empty())
        gtk_window_set_startup_id(ToolkitWindow(window), token.utf8_str());
}

bool ShowDesktopWindowMenu(wxTopLevelWindow* window) {
    GdkEvent* current = gtk_get_current_event();
    if (!current)
        return false;
    GdkWindow* toolkitWindow = gtk_widget_get_window(GTK_WIDGET(ToolkitWindow(window)));
    const bool shown = toolkitWindow && gdk_window_show_window_menu(toolkitWindow, current);
    gdk_event_free(current);
    return shown;
}
