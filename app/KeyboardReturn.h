#pragma once
// Hands the keyboard back to the main window when one of its dialogs or long operations ends: to
// the text box of the window the user was typing in, else to the waveform. The shown window is
// raised too, as not every desktop gives the focus back to it once the dialog has gone.
#include <wx/window.h>
// wx/textentry.h needs the declarations above.
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

class KeyboardReturn {
public:
    KeyboardReturn(wxWindow* frame, wxWindow* view) : m_frame(frame), m_view(view), m_focus(wxWindow::FindFocus()) {}
    ~KeyboardReturn() {
        if (!m_frame || !m_frame->IsShown() || !m_frame->IsEnabled())
            return;
        if (auto* window = wxDynamicCast(m_frame.get(), wxTopLevelWindow); window && !window->IsActive())
            window->Raise();
        if (TypingIn(m_focus))
            m_focus->SetFocus();
        else if (m_view && m_view->IsShownOnScreen())
            m_view->SetFocus();
    }
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    bool TypingIn(wxWindow* window) const {
        return window && dynamic_cast<wxTextEntry*>(window) && window->IsEnabled() && window->IsShownOnScreen() &&
               wxGetTopLevelParent(window) == m_frame.get();
    }

    wxWeakRef<wxWindow> m_frame;
    wxWeakRef<wxWindow> m_view;
    wxWeakRef<wxWindow> m_focus;
};
