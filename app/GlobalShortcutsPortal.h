#pragma once
// The recording hot key on Wayland desktops: the desktop portal's GlobalShortcuts interface
// (org.freedesktop.portal.GlobalShortcuts) binds a shortcut in a session of the program, with
// Ctrl+Alt+R as the preferred trigger; the desktop asks the user and reports each press as a
// wxEVT_GLOBAL_HOTKEY command event carrying the id given, queued to the target.
#include <functional>
#include <memory>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

class wxEvtHandler;

class GlobalShortcutsPortal {
public:
    // Starts binding when the session bus has a portal with the interface (see IsOffered).
    GlobalShortcutsPortal(wxEvtHandler* target, int id);
    ~GlobalShortcutsPortal();
    GlobalShortcutsPortal(const GlobalShortcutsPortal&) = delete;
    GlobalShortcutsPortal& operator=(const GlobalShortcutsPortal&) = delete;

    // True when the desktop's portal offers global shortcuts.
    bool IsOffered() const { return m_offered; }
    // True once the desktop bound the shortcut (the user agreed).
    bool IsBound() const { return m_bound; }

    // Called from the bus's callbacks (plain functions); not for other use.
    void OnResponse(const std::string& request, unsigned response, GVariant* results);
    void OnActivated(const std::string& session, const std::string& shortcut);

private:
    // Calls method with parameters ending in an options dictionary holding a fresh handle_token,
    // and remembers the request path its Response will come on.
    void Request(const char* method, GVariant* leadingParameters, const char* extraOptionKey = nullptr,
                 GVariant* extraOption = nullptr);
    std::string RequestPath(const std::string& token) const;

    wxEvtHandler* m_target;
    int m_id;
    GDBusConnection* m_bus = nullptr;
    bool m_offered = false;
    bool m_bound = false;
    std::string m_session;
    std::string m_pendingRequest;
    std::string m_pendingMethod;
    unsigned m_responseSignal = 0;
    unsigned m_activatedSignal = 0;
    int m_tokens = 0;
};
