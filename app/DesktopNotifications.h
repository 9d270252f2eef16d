#pragma once
// Messages to the user as the desktop's own notifications (org.freedesktop.Notifications on the
// session bus), for desktops where the program's balloon cannot be placed beside a tray icon. A
// newer message replaces the one still shown.
#include <string>

typedef struct _GDBusConnection GDBusConnection;

class DesktopNotifications {
public:
    DesktopNotifications();
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Whether a notification server runs on the session bus or is started by it on demand.
    bool IsAvailable() const;
    // Sends the message, shown for about milliseconds; false when there is no server to send it to.
    bool Notify(const std::string& title, const std::string& text, int milliseconds);

private:
    GDBusConnection* m_bus = nullptr;
    // The id of the last message, which the next one replaces (0 before the first is shown).
    unsigned m_lastId = 0;
};
