/*
 * Holds an image and a rectangle for a parent window to draw and hit-test. It has no window of its
 * own, so the parent calls Paint with its own DC and passes points to HitTest.
 */
#include "ui/PseudoButton.h"

#include <wx/dc.h>
#include <wx/window.h>

PseudoButton::PseudoButton(wxWindow* parent, const wxRect& rect) : parent_(parent), rect_(rect) {}

wxSize PseudoButton::ImageSize() const
{
    return image_.IsOk() ? image_.GetDefaultSize() : wxSize(0, 0);
}

bool PseudoButton::HitTest(const wxPoint& point) const
{
    if (rect_.width == 0 || rect_.height == 0)
        return wxRect(rect_.GetPosition(), ImageSize()).Contains(point);
    return rect_.Contains(point);
}

void PseudoButton::Paint(wxDC& dc) const
{
    if (!image_.IsOk())
        return;
    const wxBitmap bitmap =
        parent_ != nullptr ? image_.GetBitmapFor(parent_) : image_.GetBitmap(wxDefaultSize);
    if (!bitmap.IsOk())
        return;
    wxPoint at = rect_.GetPosition();
    if (rect_.width != 0 && rect_.height != 0) {
        const int spare = rect_.height - ImageSize().y;
        // Rounded up; integer division already rounds a negative half up.
        at.y += spare >= 0 ? (spare + 1) / 2 : spare / 2;
    }
    dc.DrawBitmap(bitmap, at, true);
}

void PseudoButton::SetImage(const wxBitmapBundle& image)
{
    image_ = image;
    if (parent_ != nullptr)
        parent_->Refresh();
}
