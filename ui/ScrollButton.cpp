/*
 * Reports each left press to the parent as wxEVT_SCROLL_BUTTON_PRESSED before the button handles
 * it.
 */
#include "ui/ScrollButton.h"

wxDEFINE_EVENT(wxEVT_SCROLL_BUTTON_PRESSED, wxCommandEvent);

ScrollButton::ScrollButton(wxWindow* parent, wxWindowID id) : FlickFreeButton(parent, id) {
    Bind(wxEVT_LEFT_DOWN, &ScrollButton::OnLeftDown, this);
}

void ScrollButton::OnLeftDown(wxMouseEvent& event) {
    wxCommandEvent pressed(wxEVT_SCROLL_BUTTON_PRESSED, GetId());
    pressed.SetEventObject(this);
    // The parent handles the event synchronously; Skip then lets the button process the press as
    // usual.
    GetParent()->GetEventHandler()->ProcessEvent(pressed);
    event.Skip();
}
