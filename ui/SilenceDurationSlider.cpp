/*
 * Paints the slider's whole client area in the panel colour, with no outline, as its background.
 */
#include "ui/SilenceDurationSlider.h"

#include "ui/SkinColours.h"

#include <wx/dc.h>

void SilenceDurationSlider::PaintBackground(wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(SkinColours::kPanel));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}
