#pragma once
// The tray icon of desktops whose tray is a StatusNotifierItem host (KDE Plasma, swaybar and other
// wlroots bars, GNOME with its AppIndicator extension): the item is published on the session bus
// under a name of its own and registered with the desktop's StatusNotifierWatcher, its menu through
// the dbusmenu interface. Calls from the desktop reach the handlers through the owner's event queue,
// after the bus has had its answer.
#include "app/DBusMenu.h"

#include <wx/bmpbndl.h>

#include <functional>
#include <memory>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

class wxEvtHandler;

class StatusNotifierItem {
public:
    struct Handlers {
        std::function<void()> activate;           // a left click on the icon
        std::function<void()> secondaryActivate;  // a middle click
        std::function<void()> hostChanged;        // a host came or went
        DBusMenu::Handlers menu;
    };

    // Connects to the session bus where one is configured (without one IsHosted stays false).
    StatusNotifierItem(wxEvtHandler* owner, Handlers handlers);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Publishes the item (or changes it): the icon by name from the icon theme, the same icon as
    // pixmaps for hosts without the theme, and the tool tip.
    void Show(const std::string& iconName, const wxBitmapBundle& icon, const std::string& toolTip);
    // Takes the item off the bus; the hosts drop it.
    void Hide();
    // True while a watcher with a host holds the desktop's tray.
    bool IsHosted() const { return m_watcherPresent && m_hostRegistered; }
    // The name the item is published under, empty while hidden.
    const std::string& BusName() const { return m_busName; }

    // Called from the bus's callbacks (plain functions); not for other use.
    struct Callbacks;

private:
    void RegisterWithWatcher();
    void AskWhetherHosted();
    void SetHosted(bool watcherPresent, bool hostRegistered);
    void Emit(const char* signal);
    void Post(std::function<void()> action);

    wxEvtHandler* m_owner;
    Handlers m_handlers;
    GDBusConnection* m_bus = nullptr;
    std::unique_ptr<DBusMenu> m_menu;
    unsigned m_objectId = 0;
    unsigned m_nameId = 0;
    unsigned m_watchId = 0;
    unsigned m_hostSignalIds[2] = {0, 0};
    std::string m_busName;
    bool m_shown = false;
    bool m_watcherPresent = false;
    bool m_hostRegistered = false;
    std::string m_iconName;
    std::string m_toolTip;
    wxBitmapBundle m_icon;
    // Guards the pending calls of the bus against an item that has gone.
    std::shared_ptr<StatusNotifierItem*> m_alive;
};
