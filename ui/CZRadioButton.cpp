/*
 * Keeps a skinned radio mark's selected and enabled flags, swaps its picture to match, and tells
 * assistive technology of each change. Its owner paints it and runs its accessibility clicks
 * through the press handler.
 */
#include "ui/CZRadioButton.h"

#include "skin/SkinImages.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/window.h>

CZRadioButton::CZRadioButton(wxWindow* parent, const wxRect& rect)
    : PseudoButton(parent, rect), selectedImage_(LoadSkinBundle(skin_radio_selected)),
      unselectedImage_(LoadSkinBundle(skin_radio_unselected)),
      disabledImage_(LoadSkinBundle(skin_radio_disabled))
{
    image_ = unselectedImage_;
}

void CZRadioButton::SetSelected(bool on)
{
    // An unchanged flag returns early, so no picture swap or accessibility notice follows.
    if (on == selected_)
        return;
    selected_ = on;
    ShowState();
}

void CZRadioButton::Enable(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    ShowState();
}

void CZRadioButton::ShowState()
{
    NotifyAccessibleChanged();
    // Disabled wins over the selection: a selected, disabled button shows the disabled picture.
    if (!enabled_)
        SetImage(disabledImage_);
    else
        SetImage(selected_ ? selectedImage_ : unselectedImage_);
}

void CZRadioButton::Paint(wxDC& dc) const
{
    PseudoButton::Paint(dc);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    dc.SetFont(font);
    dc.SetTextForeground(textColour_);
    wxRect text = rect_;
    text.x += ImageSize().x + 5;
    dc.DrawLabel(label_, text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

bool CZRadioButton::AccessibleAction()
{
    if (!press_ || parent_ == nullptr)
        return false;
    // Later, from the event loop: the request comes in while assistive technology waits.
    parent_->CallAfter(press_);
    return true;
}

wxRect CZRadioButton::AccessibleScreenRect() const
{
    if (parent_ == nullptr)
        return wxRect();
    // A default, empty rect_ falls back to the picture's size at rect_'s position, converted from
    // the parent's client coordinates to the screen.
    const wxSize size = rect_.width != 0 && rect_.height != 0 ? rect_.GetSize() : ImageSize();
    return wxRect(parent_->ClientToScreen(rect_.GetPosition()), size);
}
