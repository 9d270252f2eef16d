/*
 * Paints the main window's gradient as this slider's background.
 */
#include "ui/SilenceDetectorSlider.h"

#include "ui/MainGradient.h"

void SilenceDetectorSlider::PaintBackground(wxDC& dc) { PaintMainGradientBehind(*this, dc); }
