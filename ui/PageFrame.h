#pragma once
// The frame of a page of the side sheet (and of the split and tag panels): open at the top where the
// tabs lie, rounded bottom corners, a black outer line and a lighter inner line.
class wxDC;
class wxWindow;

// Draws the frame over the background of page, whose client area dc covers.
void PaintPageFrame(wxDC& dc, const wxWindow& page);
// The same frame closed at the top as well, with four rounded corners (a panel or dialog that
// stands alone).
void PaintPanelFrame(wxDC& dc, const wxWindow& panel);
