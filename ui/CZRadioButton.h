// A radio mark with its label, drawn by its owner window (which routes clicks to it by HitTest);
// selected, not selected and disabled each have their own picture. Assistive technology sees a
// radio button with its label, checked state and a click action that the owner runs.
#pragma once

#include "ui/AccessibleSource.h"
#include "ui/PseudoButton.h"
#include "ui/SkinColours.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <functional>

class CZRadioButton : public PseudoButton, public AccessibleSource {
public:
    explicit CZRadioButton(wxWindow* parent, const wxRect& rect = wxRect());

    void SetLabel(const wxString& label) { label_ = label; }
    void SetTextColour(const wxColour& colour) { textColour_ = colour; }

    // While disabled the disabled picture stays; the selection shows once enabled again.
    void SetSelected(bool on);
    bool IsSelected() const { return selected_; }
    void Enable(bool on);
    bool IsEnabled() const { return enabled_; }

    // What a click through assistive technology does (the owner selects the button).
    void SetPressHandler(std::function<void()> press) { press_ = std::move(press); }

    // AccessibleSource
    Role AccessibleRole() const override { return Role::RadioButton; }
    wxString AccessibleName() const override { return label_; }
    bool AccessibleChecked() const override { return selected_; }
    bool AccessibleEnabled() const override { return enabled_; }
    bool AccessibleAction() override;
    wxRect AccessibleScreenRect() const override;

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
    std::function<void()> press_;
};
