/*
 * Opens a private connection to the session bus only when one looks reachable, and flushes, closes
 * and releases it again at the end.
 */
#include "app/SessionBusConnection.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

GDBusConnection* ConfiguredSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // With no bus address in the environment, a socket named bus in XDG_RUNTIME_DIR is the only
    // other place looked at; without one, null is returned and no connection is tried.
    if (!address || !*address) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        struct stat info;
        if (!runtime || ::stat((std::string(runtime) + "/bus").c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
            return nullptr;
    }
    // A connection of its own rather than the process's shared one, which ends the process when
    // the bus goes away.
    gchar* busAddress = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!busAddress)
        return nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        busAddress,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(busAddress);
    return bus;
}

void CloseSessionBus(GDBusConnection* bus) {
    // Flushed first, so calls sent without waiting for a reply, such as a portal session's Close,
    // reach the bus before the connection closes.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}
