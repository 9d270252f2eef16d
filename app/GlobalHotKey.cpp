#include "app/GlobalHotKey.h"

#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <cctype>
#include <string>

wxDEFINE_EVENT(wxEVT_GLOBAL_HOTKEY, wxCommandEvent);

namespace {

// The lock modifiers a grab has to cover so that the key works whatever their state: Caps Lock
// and Num Lock (Mod2 on every common keyboard map).
constexpr unsigned int kLockMasks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

Display* X11Display() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

GdkFilterReturn FilterRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    return static_cast<GlobalHotKey*>(data)->Filter(xevent) ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
}

}  // namespace

GlobalHotKey::GlobalHotKey(wxEvtHandler* target, int id, int modifiers, char key)
    : m_target(target), m_id(id) {
    Display* display = X11Display();
    if (!display)
        return;
    if (modifiers & wxMOD_CONTROL)
        m_modifiers |= ControlMask;
    if (modifiers & wxMOD_ALT)
        m_modifiers |= Mod1Mask;
    if (modifiers & wxMOD_SHIFT)
        m_modifiers |= ShiftMask;
    m_keycode = XKeysymToKeycode(display, XStringToKeysym(std::string(1, static_cast<char>(std::tolower(key))).c_str()));
    if (m_keycode == 0)
        return;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    const Window root = DefaultRootWindow(display);
    // A combination another client holds makes the server answer BadAccess; trapped here instead
    // of reaching the default handler, which would end the program.
    gdk_x11_display_error_trap_push(gdkDisplay);
    for (unsigned int locks : kLockMasks)
        XGrabKey(display, m_keycode, m_modifiers | locks, root, False, GrabModeAsync, GrabModeAsync);
    if (gdk_x11_display_error_trap_pop(gdkDisplay) != 0) {
        Release();
        return;
    }
    gdk_window_add_filter(gdk_get_default_root_window(), FilterRootEvent, this);
    m_registered = true;
}

GlobalHotKey::~GlobalHotKey() {
    if (!m_registered)
        return;
    gdk_window_remove_filter(gdk_get_default_root_window(), FilterRootEvent, this);
    Release();
}

void GlobalHotKey::Release() {
    Display* display = X11Display();
    if (!display)
        return;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdkDisplay);
    for (unsigned int locks : kLockMasks)
        XUngrabKey(display, m_keycode, m_modifiers | locks, DefaultRootWindow(display));
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
}

bool GlobalHotKey::Filter(const void* xevent) {
    const auto* event = static_cast<const XEvent*>(xevent);
    if (event->type != KeyPress && event->type != KeyRelease)
        return false;
    const XKeyEvent& key = event->xkey;
    if (static_cast<int>(key.keycode) != m_keycode || (key.state & ~(LockMask | Mod2Mask)) != m_modifiers)
        return false;
    // Queued: the handler may show dialogs, which must not run inside the toolkit's event filter.
    if (event->type == KeyPress)
        m_target->QueueEvent(new wxCommandEvent(wxEVT_GLOBAL_HOTKEY, m_id));
    return true;
}
