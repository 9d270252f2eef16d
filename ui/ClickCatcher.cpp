/*
 * Lays a transparent window over a target control and, while the target is disabled, hands each
 * left press on that window to the parent as a press at the same place.
 */
#include "ui/ClickCatcher.h"

#include <wx/dcclient.h>

ClickCatcher::ClickCatcher(wxWindow* parent, wxWindow* target)
    : wxWindow(), m_target(target) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, target->GetPosition(), target->GetSize(), wxTRANSPARENT_WINDOW | wxBORDER_NONE,
           "clickcatcher");
    // Creating the paint DC is all this handler does, so nothing is drawn.
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { wxPaintDC dc(this); });
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &ClickCatcher::OnLeftDown, this);
    FollowTarget();
}

void ClickCatcher::FollowTarget() {
    SetSize(m_target->GetRect());
    // Raising only while shown keeps the catcher above the disabled target.
    Show(!m_target->IsThisEnabled());
    if (IsShown())
        Raise();
}

void ClickCatcher::OnLeftDown(wxMouseEvent& event) {
    wxMouseEvent press(event);
    // Turns the catcher's coordinates into the parent's: a press at (3,4) on a catcher at (100,20)
    // becomes (103,24).
    press.SetPosition(event.GetPosition() + GetPosition());
    press.SetEventObject(GetParent());
    press.SetId(GetParent()->GetId());
    GetParent()->GetEventHandler()->ProcessEvent(press);
}
