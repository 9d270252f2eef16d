#pragma once
// Keeps the main window disabled while it exists, so that no command runs in the middle of
// another, and hands the keyboard back when the window is enabled again (a disabled window loses
// the focus). Operations nest (a split reopens a file it replaced, an open imports a cue sheet
// that opens its audio): only the outermost one enables the window again.
#include "app/KeyboardReturn.h"

#include <optional>

class FrameDisabler {
public:
    // view takes the keyboard afterwards unless the user was typing in a text box.
    FrameDisabler(wxWindow* frame, wxWindow* view) : m_frame(frame) {
        if (frame->IsThisEnabled())
            m_keyboard.emplace(frame, view);
        frame->Disable();
    }
    ~FrameDisabler() {
        if (m_keyboard)
            m_frame->Enable();
    }
    FrameDisabler(const FrameDisabler&) = delete;
    FrameDisabler& operator=(const FrameDisabler&) = delete;

private:
    wxWindow* m_frame;
    std::optional<KeyboardReturn> m_keyboard;  // only in the outermost operation
};
