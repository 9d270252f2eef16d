// A radio mark with its label, drawn by its owner window (which routes clicks to it by HitTest);
// selected, not selected and disabled each have their own picture.
#pragma once

#include "ui/PseudoButton.h"
#include "ui/SkinColours.h"

#include <wx/colour.h>
#include <wx/string.h>

class CZRadioButton : public PseudoButton {
public:
    explicit CZRadioButton(wxWindow* parent, const wxRect& rect = wxRect());

    void SetLabel(const wxString& label) { label_ = label; }
    void SetTextColour(const wxColour& colour) { textColour_ = colour; }

    // While disabled the disabled picture stays; the selection shows once enabled again.
    void SetSelected(bool on);
    bool IsSelected() const { return selected_; }
    void Enable(bool on);
    bool IsEnabled() const { return enabled_; }

    // The mark, then the label in the default GUI font at 8 points, 5 pixels right of the mark.
    void Paint(wxDC& dc) const override;

private:
    void ShowState();

    wxColour textColour_ = SkinColours::kText;
    wxString label_;
    bool selected_ = false;
    bool enabled_ = true;
    wxBitmapBundle selectedImage_;
    wxBitmapBundle unselectedImage_;
    wxBitmapBundle disabledImage_;
};
