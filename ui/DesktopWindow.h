#pragma once
// What a window without the desktop's title bar asks of the desktop itself: moving and resizing by
// the mouse, the window menu, and no decorations at all. Each is handed to the toolkit, which passes
// it on to the window manager or compositor (X11 and Wayland alike), so the desktop keeps the
// window on screen, snaps and maximizes it as it does its own.
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTopLevelWindow;

// The edges of a window a resize drags: a combination of these bits.
enum WindowEdge { kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8 };

// Asks for no decorations before the window is shown: no desktop draws a title bar or border.
void AskNoDecorations(wxTopLevelWindow* window);

// Starts moving the window with the mouse button now pressed at screen point at; the desktop
// follows the mouse until the button is released. Call from the button press's handler.
void BeginWindowMove(wxTopLevelWindow* window, wxPoint at);

// Starts resizing the window by the given edges (WindowEdge bits), as BeginWindowMove moves it.
void BeginWindowResize(wxTopLevelWindow* window, int edges, wxPoint at);

// Hands the activation token a later start of the program passed on to the window, so that the
// desktop lets it come forward (an empty token changes nothing).
void UseActivationToken(wxTopLevelWindow* window, const wxString& token);

// Opens the desktop's window menu for the press now handled; false where the desktop has none.
bool ShowDesktopWindowMenu(wxTopLevelWindow* window);
