#pragma once
// The main window's background: vertical gradient bands in main-window client rows. The main window
// and its caption bar paint them; panels lying on the main window paint the part their area covers
// so that the gradient runs on unbroken behind them.
#include "ui/SkinColours.h"

#include <array>

class wxDC;
class wxWindow;

struct GradientBand {
    int top;    // first row
    int bottom; // row after the last
    SkinRgb topColour;
    SkinRgb bottomColour;
};

// The caption, upper, middle and lower bands for a main window whose client area is clientHeight
// rows high.
std::array<GradientBand, 4> MainGradientBands(int clientHeight);

// Paints the bands into dc across width columns, shifted up by originY: the painting window's top
// row in main-window client coordinates.
void PaintMainGradient(wxDC& dc, int mainClientHeight, int originY, int width);

// Paints, behind window, the part of its top-level window's gradient that window covers.
void PaintMainGradientBehind(wxWindow& window, wxDC& dc);

// The caption bar's own background: the caption band, then the upper band stretched from row 24 to
// 0.51 x the main window's client height (unshifted, unlike the panels' view of it).
void PaintCaptionGradient(wxDC& dc, int mainClientHeight, int width);
