// An image that a parent window draws at a rectangle of itself and routes clicks to; not a window.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

class PseudoButton {
public:
    explicit PseudoButton(wxWindow* parent, const wxRect& rect = wxRect());
    virtual ~PseudoButton() = default;

    // The point lies in the rectangle; a rectangle without width or height stands for the image's
    // size at the rectangle's position.
    virtual bool HitTest(const wxPoint& point) const;
    // The image at the rectangle's left edge, vertically centred in it (at its position when it has
    // no size). An invalid image draws nothing.
    virtual void Paint(wxDC& dc) const;

    // Stores the image and refreshes the parent.
    void SetImage(const wxBitmapBundle& image);
    void SetRect(const wxRect& rect) { rect_ = rect; }
    const wxRect& GetRect() const { return rect_; }

protected:
    wxSize ImageSize() const;

    wxWindow* parent_;
    wxRect rect_;
    wxBitmapBundle image_;
};
