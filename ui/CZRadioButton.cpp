#include "ui/CZRadioButton.h"

#include "skin/SkinImages.h"

#include <wx/dc.h>
#include <wx/settings.h>

CZRadioButton::CZRadioButton(wxWindow* parent, const wxRect& rect)
    : PseudoButton(parent, rect), selectedImage_(LoadSkinBundle(skin_radio_selected)),
      unselectedImage_(LoadSkinBundle(skin_radio_unselected)),
      disabledImage_(LoadSkinBundle(skin_radio_disabled))
{
    image_ = unselectedImage_;
}

void CZRadioButton::SetSelected(bool on)
{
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
