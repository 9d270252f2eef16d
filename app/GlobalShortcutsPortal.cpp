/*
 * Drives the desktop portal's GlobalShortcuts handshake over a private session bus connection. The
 * constructor checks that the interface answers, subscribes to the Response and Activated signals,
 * and asks for a session. Every portal call goes through Request, which records the request path
 * and method whose answer is awaited. OnResponse matches each answer against that path: a
 * CreateSession answer stores the session handle and requests BindShortcuts, and a BindShortcuts
 * answer marks the shortcut bound. OnActivated turns presses in that session into queued
 * wxEVT_GLOBAL_HOTKEY events.
 */
#include "app/GlobalShortcutsPortal.h"

#include "app/GlobalHotKey.h"
#include "app/SessionBusConnection.h"

#include <gio/gio.h>
#include <wx/event.h>

#include <algorithm>

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kShortcutId = "toggle-recording";


// Unpacks the code and results dictionary of a Response signal; the signal's object path is the
// request path that OnResponse compares.
void OnResponseSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*,
                      GVariant* parameters, gpointer self) {
    guint32 response = 2;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    static_cast<GlobalShortcutsPortal*>(self)->OnResponse(path, response, results);
    // The @a{sv} form hands out a reference of its own, released once OnResponse has finished with
    // the dictionary.
    g_variant_unref(results);
}

void OnActivatedSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, gpointer self) {
    const gchar* session = nullptr;
    const gchar* shortcut = nullptr;
    // Activated carries session handle, shortcut id, a timestamp and options; only the first two
    // are read, and the strings point into parameters, so they are valid only during this
    // callback.
    g_variant_get(parameters, "(&o&sta{sv})", &session, &shortcut, nullptr, nullptr);
    static_cast<GlobalShortcutsPortal*>(self)->OnActivated(session, shortcut);
}

}  // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(wxEvtHandler* target, int id)
    : m_target(target), m_id(id), m_bus(ConfiguredSessionBus()) {
    // Without a session bus the object stays inert: not offered, never bound, and the destructor
    // does nothing.
    if (!m_bus)
        return;
    // Whether the portal offers the interface: its version property answers only then. Asked
    // once, and waited for (the portal may be started on demand), before anything is bound.
    GVariant* version = g_dbus_connection_call_sync(
        m_bus, kPortal, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", kInterface, "version"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 3000,
        nullptr, nullptr);
    // An error, or no answer within 3000 ms, means no portal with this interface; nothing is
    // subscribed and no session is asked for.
    if (!version)
        return;
    g_variant_unref(version);
    m_offered = true;
    // Subscribed before the first request so that no answer arrives unheard; no path filter is
    // set, since each request's path is compared in OnResponse.
    m_responseSignal = g_dbus_connection_signal_subscribe(m_bus, kPortal, "org.freedesktop.portal.Request",
                                                          "Response", nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                          OnResponseSignal, this, nullptr);
    m_activatedSignal = g_dbus_connection_signal_subscribe(m_bus, kPortal, kInterface, "Activated", kPortalPath,
                                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnActivatedSignal,
                                                           this, nullptr);
    // The session_handle_token names the session; the answer comes as a Response signal and
    // continues in OnResponse.
    Request("CreateSession", nullptr, "session_handle_token", g_variant_new_string("cadenzo"));
}

GlobalShortcutsPortal::~GlobalShortcutsPortal() {
    if (!m_bus)
        return;
    // Unsubscribed first, so that no signal callback reaches this object once it is gone.
    if (m_responseSignal)
        g_dbus_connection_signal_unsubscribe(m_bus, m_responseSignal);
    if (m_activatedSignal)
        g_dbus_connection_signal_unsubscribe(m_bus, m_activatedSignal);
    // Closing the session ends the binding; the call is not waited for, and CloseSessionBus
    // flushes it out before the connection closes.
    if (!m_session.empty())
        g_dbus_connection_call(m_bus, kPortal, m_session.c_str(), "org.freedesktop.portal.Session", "Close", nullptr,
                               nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    CloseSessionBus(m_bus);
}

std::string GlobalShortcutsPortal::RequestPath(const std::string& token) const {
    // The portal's documented path: the caller's unique name without ':' and with '.' as '_'.
    std::string sender = g_dbus_connection_get_unique_name(m_bus);
    sender.erase(0, 1);
    std::replace(sender.begin(), sender.end(), '.', '_');
    // Example: unique name :1.42 with token cadenzo3 gives
    // /org/freedesktop/portal/desktop/request/1_42/cadenzo3.
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

void GlobalShortcutsPortal::Request(const char* method, GVariant* leadingParameters, const char* extraOptionKey,
                                    GVariant* extraOption) {
    // The counter gives each request a distinct token and therefore a distinct path: cadenzo1 for
    // the first call, cadenzo2 for the next.
    const std::string token = "cadenzo" + std::to_string(++m_tokens);
    // Recorded before the call is sent, so that any answer finds the path to compare; a request
    // still pending is forgotten and its answer ignored.
    m_pendingRequest = RequestPath(token);
    m_pendingMethod = method;
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    if (extraOptionKey)
        g_variant_builder_add(&options, "{sv}", extraOptionKey, extraOption);
    GVariant* parameters = nullptr;
    if (leadingParameters) {
        // The leading parameters are a tuple; the options go after them.
        GVariantBuilder all;
        g_variant_builder_init(&all, G_VARIANT_TYPE_TUPLE);
        GVariantIter iter;
        g_variant_iter_init(&iter, leadingParameters);
        // Each child is copied into the new tuple and its own reference released; the options
        // dictionary then becomes the last member.
        while (GVariant* child = g_variant_iter_next_value(&iter)) {
            g_variant_builder_add_value(&all, child);
            g_variant_unref(child);
        }
        g_variant_builder_add_value(&all, g_variant_builder_end(&options));
        // Sinking and then releasing frees a floating leadingParameters; one the caller holds a
        // reference to keeps living.
        g_variant_unref(g_variant_ref_sink(leadingParameters));
        parameters = g_variant_builder_end(&all);
    } else {
        // Without leading parameters, as for CreateSession, the options dictionary is the only
        // argument.
        parameters = g_variant_new("(@a{sv})", g_variant_builder_end(&options));
    }
    // The reply holding the request handle is not awaited; the outcome arrives later as a Response
    // signal on the path recorded above.
    g_dbus_connection_call(m_bus, kPortal, kPortalPath, kInterface, method, parameters, G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

void GlobalShortcutsPortal::OnResponse(const std::string& request, unsigned response, GVariant* results) {
    // A Response on any other path belongs to some other request and is ignored.
    if (request != m_pendingRequest)
        return;
    // Cleared so that a second signal on the same path is not handled again.
    m_pendingRequest.clear();
    if (response != 0)
        return;  // refused or cancelled by the user: the command stays the way
    // CreateSession succeeded: keep the session handle and bind the single shortcut in it.
    if (m_pendingMethod == "CreateSession") {
        const gchar* session = nullptr;
        if (!g_variant_lookup(results, "session_handle", "&s", &session))
            return;
        m_session = session;
        GVariantBuilder properties;
        g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string("Start or stop recording"));
        g_variant_builder_add(&properties, "{sv}", "preferred_trigger", g_variant_new_string("CTRL+ALT+r"));
        GVariantBuilder shortcuts;
        g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
        g_variant_builder_add(&shortcuts, "(s@a{sv})", kShortcutId, g_variant_builder_end(&properties));
        // BindShortcuts takes the session handle, the shortcut list and a parent window
        // identifier, left empty here; Request appends the options with a fresh handle_token.
        Request("BindShortcuts",
                g_variant_new("(o@a(sa{sv})s)", m_session.c_str(), g_variant_builder_end(&shortcuts), ""));
    } else if (m_pendingMethod == "BindShortcuts") {
        // The binding succeeded; m_session stays as the session that every Activated signal must
        // name.
        m_bound = true;
    }
}

void GlobalShortcutsPortal::OnActivated(const std::string& session, const std::string& shortcut) {
    // Presses for any other session or shortcut are ignored.
    if (session != m_session || shortcut != kShortcutId)
        return;
    // Queued so that the target handles the press later from its own event loop, not inside the
    // bus callback.
    wxQueueEvent(m_target, new wxCommandEvent(wxEVT_GLOBAL_HOTKEY, m_id));
}
