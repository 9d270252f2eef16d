#pragma once
// A window that draws nothing and hands every left press on to its parent, as a press at the same
// place in the parent. Laid over a disabled control: the toolkit drops presses on a disabled
// control, so without it the parent would never learn that the control was clicked.
#include <wx/window.h>

class ClickCatcher : public wxWindow {
public:
    // Covers target, which must be a child of parent, and stays above it.
    ClickCatcher(wxWindow* parent, wxWindow* target);

    // Shown exactly while the target is disabled.
    void FollowTarget();
    bool AcceptsFocus() const override { return false; }

private:
    void OnLeftDown(wxMouseEvent& event);

    wxWindow* m_target;
};
