#pragma once
// Keeps the main window disabled while it exists, so that no command runs in the middle of
// another, and hands the keyboard focus back to where it was when the window is enabled again
// (a disabled window loses it).
#include <wx/weakref.h>
#include <wx/window.h>

class FrameDisabler {
public:
    explicit FrameDisabler(wxWindow* frame) : m_frame(frame), m_focus(wxWindow::FindFocus()) { frame->Disable(); }
    ~FrameDisabler() {
        m_frame->Enable();
        if (m_focus)
            m_focus->SetFocus();
    }
    FrameDisabler(const FrameDisabler&) = delete;
    FrameDisabler& operator=(const FrameDisabler&) = delete;

private:
    wxWindow* m_frame;
    wxWeakRef<wxWindow> m_focus;
};
