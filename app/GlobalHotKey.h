#pragma once
// A key combination that reaches the program whatever window has the keyboard: a passive grab of
// the key on the X11 root window (with and without Caps Lock and Num Lock), whose presses are
// queued to a window as wxEVT_GLOBAL_HOTKEY command events carrying the hot key's id. Without an
// X11 display, or when another program holds the combination, nothing is registered. The grab
// ends with the object.
#include <wx/event.h>

wxDECLARE_EVENT(wxEVT_GLOBAL_HOTKEY, wxCommandEvent);

class GlobalHotKey {
public:
    // modifiers: wxMOD_CONTROL, wxMOD_ALT and wxMOD_SHIFT combined; key: a letter or digit.
    GlobalHotKey(wxEvtHandler* target, int id, int modifiers, char key);
    ~GlobalHotKey();
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;

    bool IsRegistered() const { return m_registered; }

    // Called by the toolkit for each X event of the root window; true when it was a press or
    // release of the hot key, which then goes no further.
    bool Filter(const void* xevent);

private:
    void Release();

    wxEvtHandler* m_target;
    int m_id;
    unsigned int m_modifiers = 0;  // X modifier mask
    int m_keycode = 0;
    bool m_registered = false;
};
