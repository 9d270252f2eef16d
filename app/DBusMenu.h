#pragma once
// A flat menu exported on the session bus through the dbusmenu interface (com.canonical.dbusmenu),
// as StatusNotifierItem hosts read a tray icon's menu. The entries are asked for anew each time a
// host reads the layout; a click reaches the handler through the owner's event queue.
#include <functional>
#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

class DBusMenu {
public:
    struct Entry {
        int id = 0;  // above 0; unused for a separator
        std::string label;
        bool enabled = true;
        bool separator = false;
    };
    struct Handlers {
        std::function<std::vector<Entry>()> entries;
        std::function<void(int id)> clicked;
    };

    static constexpr const char* kPath = "/MenuBar";

    DBusMenu(GDBusConnection* bus, Handlers handlers, std::function<void(std::function<void()>)> post);
    ~DBusMenu();
    DBusMenu(const DBusMenu&) = delete;
    DBusMenu& operator=(const DBusMenu&) = delete;

    // Tells the hosts that the entries changed (their texts or states).
    void Changed();

    // Called from the bus's callbacks (plain functions); not for other use.
    GVariant* Call(const std::string& method, GVariant* parameters);
    GVariant* Property(const std::string& name) const;

private:
    GVariant* Layout() const;
    GVariant* ItemProperties(const Entry& entry) const;
    std::vector<Entry> Entries() const;

    GDBusConnection* m_bus;
    Handlers m_handlers;
    std::function<void(std::function<void()>)> m_post;
    unsigned m_objectId = 0;
    unsigned m_revision = 1;
};
