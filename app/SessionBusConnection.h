#pragma once
// The desktop's session bus, where one is configured (DBUS_SESSION_BUS_ADDRESS, or the bus socket
// in the runtime folder); never a bus started on demand for this program alone.
typedef struct _GDBusConnection GDBusConnection;

// A new connection of the caller's own (g_object_unref it), or null without a session bus.
GDBusConnection* ConfiguredSessionBus();

// Sends what is still queued, closes the connection and drops it.
void CloseSessionBus(GDBusConnection* bus);
