#pragma once
// A slider lying on a panel or a dialog: its background is the panel colour.
#include "ui/CZSlider.h"

class SilenceDurationSlider : public CZSlider {
public:
    using CZSlider::CZSlider;

protected:
    void PaintBackground(wxDC& dc) override;
};
