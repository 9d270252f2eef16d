#pragma once
// A slider lying on the main window: the main window's gradient continues behind it.
#include "ui/CZSlider.h"

class SilenceDetectorSlider : public CZSlider {
public:
    using CZSlider::CZSlider;

protected:
    void PaintBackground(wxDC& dc) override;
};
