/*
 * Sends desktop notifications over a session bus connection taken from ConfiguredSessionBus and
 * closed on destruction. Before each message it asks the bus daemon whether the notification
 * service name is owned or can be started on demand. The Notify call then passes the id of the
 * previous message, so the server replaces it, and stores the id the server returns. Every bus
 * call is synchronous with a one-second timeout.
 */
#include "app/DesktopNotifications.h"

#include "app/SessionBusConnection.h"

#include <gio/gio.h>

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
// Answers from the bus daemon itself come at once; a server that hangs must not hang the window.
constexpr int kTimeoutMs = 1000;

// Calls a bus daemon method that returns a list of names and tells whether name is in it, stopping
// at the first match; a failed or timed-out call counts as not found.
bool ListHolds(GDBusConnection* bus, const char* method, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", method, nullptr, G_VARIANT_TYPE("(as)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, nullptr);
    if (!reply)
        return false;
    bool found = false;
    GVariantIter* names = nullptr;
    const gchar* each = nullptr;
    g_variant_get(reply, "(as)", &names);
    while (!found && g_variant_iter_next(names, "&s", &each))
        found = g_strcmp0(each, name) == 0;
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

}  // namespace

DesktopNotifications::DesktopNotifications() : m_bus(ConfiguredSessionBus()) {}

DesktopNotifications::~DesktopNotifications() {
    if (m_bus)
        CloseSessionBus(m_bus);
}

bool DesktopNotifications::IsAvailable() const {
    // Owned names are checked first; an activatable name is enough because the bus daemon starts
    // the server when Notify is sent to it.
    return m_bus && (ListHolds(m_bus, "ListNames", kName) || ListHolds(m_bus, "ListActivatableNames", kName));
}

bool DesktopNotifications::Notify(const std::string& title, const std::string& text, int milliseconds) {
    if (!IsAvailable())
        return false;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("cadenzo"));
    // Arguments in order: application name, id to replace (0 before the first message), icon name,
    // summary, body, no actions, hints, and the display time in milliseconds.
    GVariant* reply = g_dbus_connection_call_sync(
        m_bus, kName, "/org/freedesktop/Notifications", kName, "Notify",
        g_variant_new("(susss@as@a{sv}i)", "Cadenzo", m_lastId, "cadenzo", title.c_str(), text.c_str(),
                      g_variant_new_strv(nullptr, 0), g_variant_builder_end(&hints), milliseconds),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, nullptr, nullptr);
    if (!reply)
        return false;
    // The server's id for this message is stored so that the next Notify replaces it on screen.
    g_variant_get(reply, "(u)", &m_lastId);
    g_variant_unref(reply);
    return true;
}
