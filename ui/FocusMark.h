#pragma once
// The mark a skinned control draws while it has the keyboard focus: a dotted frame one pixel inside
// its edges, dark dots on a light line, so that it shows on every background of the skin.
#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

void DrawFocusMark(wxDC& dc, const wxRect& rect);
// Repaints window whenever it gains or loses the focus (its painting draws the mark).
void RepaintOnFocusChange(wxWindow* window);
