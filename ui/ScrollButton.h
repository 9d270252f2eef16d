#pragma once
// An arrow button of the overview scroller: a skinned image button that also tells its parent the
// moment the left button goes down on it, so that holding it can repeat.
#include "ui/FlickFreeButton.h"

wxDECLARE_EVENT(wxEVT_SCROLL_BUTTON_PRESSED, wxCommandEvent);

class ScrollButton : public FlickFreeButton {
public:
    ScrollButton(wxWindow* parent, wxWindowID id);

private:
    void OnLeftDown(wxMouseEvent& event);
};
