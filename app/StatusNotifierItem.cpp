/*
 * Publishes a tray item on the session bus. The constructor registers the object with its
 * read-only properties, watches the watcher's name and subscribes to the host signals. Show then
 * claims a bus name for the item, and once that name is acquired the item registers with the
 * watcher. Hosting is the pair of watcher presence and host registration, updated by the watch,
 * the signals and an asynchronous property read; a change of IsHosted is reported to the owner.
 * Every call from the bus reaches the owner through Post, and the shared m_alive lets late replies
 * detect a destroyed item.
 */
#include "app/StatusNotifierItem.h"

#include "app/SessionBusConnection.h"

#include <gio/gio.h>
#include <unistd.h>
#include <wx/event.h>
#include <wx/image.h>

namespace {

constexpr const char* kInterface = "org.kde.StatusNotifierItem";
constexpr const char* kPath = "/StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
// Pixmap sizes offered to hosts that draw the icon themselves.
constexpr int kPixmapSizes[] = {16, 22, 24, 32, 48};

const char* const kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// The icon as the pixmaps of the protocol: ARGB32 in network byte order, one per size.
GVariant* Pixmaps(const wxBitmapBundle& icon) {
    // Each size adds one (width, height, bytes) tuple. Sizes that fail to convert are skipped, and
    // an invalid bundle yields an empty array, which is still a well-typed a(iiay).
    GVariantBuilder pixmaps;
    g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
    if (icon.IsOk()) {
        for (int size : kPixmapSizes) {
            wxImage image = icon.GetBitmap(wxSize(size, size)).ConvertToImage();
            if (!image.IsOk())
                continue;
            // Without this, GetAlpha below would have no channel to read.
            if (!image.HasAlpha())
                image.InitAlpha();
            std::string argb;
            // Four bytes per pixel, so a 22×22 icon reserves 1936 bytes.
            argb.reserve(static_cast<size_t>(size) * size * 4);
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x) {
                    // Appending A, R, G, B byte by byte fixes the order in the stream, whatever
                    // the byte order of the machine.
                    argb += static_cast<char>(image.GetAlpha(x, y));
                    argb += static_cast<char>(image.GetRed(x, y));
                    argb += static_cast<char>(image.GetGreen(x, y));
                    argb += static_cast<char>(image.GetBlue(x, y));
                }
            // The byte array is a floating reference, which the builder takes over through the @ay
            // format.
            GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
            g_variant_builder_add(&pixmaps, "(ii@ay)", image.GetWidth(), image.GetHeight(), bytes);
        }
    }
    return g_variant_builder_end(&pixmaps);
}

}  // namespace

struct StatusNotifierItem::Callbacks {
    // Only Activate and SecondaryActivate lead anywhere, and only when a handler is set. Every
    // call is answered with an empty reply, so no caller is left waiting.
    static void MethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<StatusNotifierItem*>(data);
        const std::string name(method);
        if (name == "Activate" && self->m_handlers.activate)
            self->Post(self->m_handlers.activate);
        else if (name == "SecondaryActivate" && self->m_handlers.secondaryActivate)
            self->Post(self->m_handlers.secondaryActivate);
        // ContextMenu: the host shows the exported menu itself; Scroll: nothing to scroll.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    // Each read builds a fresh value from the stored fields, so a host re-reading after NewIcon or
    // NewToolTip sees what Show stored last.
    static GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                                 GError**, gpointer data) {
        auto* self = static_cast<StatusNotifierItem*>(data);
        const std::string name(property);
        if (name == "Category")
            return g_variant_new_string("ApplicationStatus");
        if (name == "Id")
            return g_variant_new_string("cadenzo");
        if (name == "Title")
            return g_variant_new_string("Cadenzo");
        if (name == "Status")
            return g_variant_new_string("Active");
        if (name == "WindowId")
            return g_variant_new_int32(0);
        if (name == "IconName")
            return g_variant_new_string(self->m_iconName.c_str());
        if (name == "IconPixmap")
            return Pixmaps(self->m_icon);
        if (name == "OverlayIconName" || name == "AttentionIconName")
            return g_variant_new_string("");
        // The tool tip's icon name and pixmaps are the same as the item's; the stored text forms
        // the body.
        if (name == "ToolTip")
            return g_variant_new("(s@a(iiay)ss)", self->m_iconName.c_str(), Pixmaps(self->m_icon), "Cadenzo",
                                 self->m_toolTip.c_str());
        if (name == "ItemIsMenu")
            return g_variant_new_boolean(FALSE);
        // The item advertises a menu object; since ItemIsMenu is false, hosts send a left click as
        // Activate.
        if (name == "Menu")
            return g_variant_new_object_path(DBusMenu::kPath);
        return nullptr;
    }

    // The watcher may already have hosts, so besides registering, this asks for the host property
    // instead of waiting for a signal. Registering does nothing until Show has claimed a name.
    static void WatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
        auto* self = static_cast<StatusNotifierItem*>(data);
        self->m_watcherPresent = true;
        self->RegisterWithWatcher();
        self->AskWhetherHosted();
    }

    // Hosts are only known through the watcher, so losing it clears both flags.
    static void WatcherVanished(GDBusConnection*, const gchar*, gpointer data) {
        static_cast<StatusNotifierItem*>(data)->SetHosted(false, false);
    }

    // A registration sets the host flag at once. An unregistration may leave other hosts, so the
    // property is asked for again.
    static void HostSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                           GVariant*, gpointer data) {
        auto* self = static_cast<StatusNotifierItem*>(data);
        if (std::string(signal) == "StatusNotifierHostRegistered")
            self->SetHosted(true, true);
        else
            self->AskWhetherHosted();
    }

    // The watcher is given the bus name to find the item, so registration waits until the name is
    // held.
    static void NameAcquired(GDBusConnection*, const gchar*, gpointer data) {
        static_cast<StatusNotifierItem*>(data)->RegisterWithWatcher();
    }

    static void HostedAnswer(GObject* bus, GAsyncResult* result, gpointer data) {
        // Takes back the heap copy made in AskWhetherHosted, so it is freed on every return path.
        std::unique_ptr<std::shared_ptr<StatusNotifierItem*>> alive(static_cast<std::shared_ptr<StatusNotifierItem*>*>(data));
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
        StatusNotifierItem* self = **alive;
        // The destructor nulled the shared pointer, so the item is gone and only the reply is
        // released.
        if (!self) {
            if (reply)
                g_variant_unref(reply);
            return;
        }
        bool hosted = false;
        if (reply) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            // A failed call or a non-boolean value counts as no host.
            hosted = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
            g_variant_unref(value);
            g_variant_unref(reply);
        }
        // Watcher presence is kept as it is; only the host flag comes from this answer.
        self->SetHosted(self->m_watcherPresent, hosted);
    }
};

StatusNotifierItem::StatusNotifierItem(wxEvtHandler* owner, Handlers handlers)
    : m_owner(owner), m_handlers(std::move(handlers)), m_alive(std::make_shared<StatusNotifierItem*>(this)) {
    m_bus = ConfiguredSessionBus();
    // Without a bus the item stays inert. Show returns before m_shown is set, the other paths
    // start from bus callbacks, and IsHosted stays false.
    if (!m_bus)
        return;
    m_menu = std::make_unique<DBusMenu>(m_bus, m_handlers.menu, [this](std::function<void()> action) {
        Post(std::move(action));
    });
    // The set-property slot is null, so hosts can only read.
    static const GDBusInterfaceVTable vtable = {Callbacks::MethodCall, Callbacks::GetProperty, nullptr, {}};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    // The node info is needed only while registering, so it is released right after.
    m_objectId = g_dbus_connection_register_object(m_bus, kPath, node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    // The watch reports a watcher that is already running, so the starting state needs no separate
    // query.
    m_watchId = g_bus_watch_name_on_connection(m_bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                               Callbacks::WatcherAppeared, Callbacks::WatcherVanished, this, nullptr);
    const char* signals[] = {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"};
    for (int i = 0; i < 2; ++i)
        m_hostSignalIds[i] = g_dbus_connection_signal_subscribe(m_bus, kWatcherName, kWatcherName, signals[i], kWatcherPath,
                                                                nullptr, G_DBUS_SIGNAL_FLAGS_NONE, Callbacks::HostSignal,
                                                                this, nullptr);
}

StatusNotifierItem::~StatusNotifierItem() {
    *m_alive = nullptr;
    if (!m_bus)
        return;
    // Releasing the bus name first makes hosts drop the item before the object goes.
    Hide();
    for (unsigned id : m_hostSignalIds)
        g_dbus_connection_signal_unsubscribe(m_bus, id);
    g_bus_unwatch_name(m_watchId);
    g_dbus_connection_unregister_object(m_bus, m_objectId);
    m_menu.reset();
    // The menu was reset just above, before the connection it was given is closed.
    CloseSessionBus(m_bus);
}

// The values are stored even without a bus or a name yet, because the property getters read them
// whenever asked.
void StatusNotifierItem::Show(const std::string& iconName, const wxBitmapBundle& icon, const std::string& toolTip) {
    m_iconName = iconName;
    m_icon = icon;
    m_toolTip = toolTip;
    if (!m_bus)
        return;
    // The first Show only claims a name. Hosts read the properties once NameAcquired has
    // registered the item, so no change signals are needed then.
    if (!m_shown) {
        m_shown = true;
        static int instances = 0;
        // The process id and a per-process counter keep names distinct; for example, process
        // 4321's second item gets the suffix -4321-2.
        m_busName = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" + std::to_string(++instances);
        m_nameId = g_bus_own_name_on_connection(m_bus, m_busName.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                                Callbacks::NameAcquired, nullptr, this, nullptr);
        return;
    }
    // Later calls only announce changes: hosts re-read the icon and tool tip, and the menu is told
    // to refresh.
    Emit("NewIcon");
    Emit("NewToolTip");
    m_menu->Changed();
}

// The object and the watch stay in place, so a later Show claims a fresh name and registers again.
void StatusNotifierItem::Hide() {
    if (!m_shown)
        return;
    m_shown = false;
    g_bus_unown_name(m_nameId);
    m_nameId = 0;
    m_busName.clear();
}

// No reply handler is given, so the watcher's answer is not examined.
void StatusNotifierItem::RegisterWithWatcher() {
    if (!m_shown || !m_watcherPresent)
        return;
    g_dbus_connection_call(m_bus, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", m_busName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           nullptr, nullptr);
}

// The reply handler gets its own heap copy of m_alive, allocated here and freed in HostedAnswer.
void StatusNotifierItem::AskWhetherHosted() {
    g_dbus_connection_call(m_bus, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"),
                           G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, Callbacks::HostedAnswer,
                           new std::shared_ptr<StatusNotifierItem*>(m_alive));
}

// The handler is posted only when the combined IsHosted flips. A second host registering while the
// item is already hosted posts nothing.
void StatusNotifierItem::SetHosted(bool watcherPresent, bool hostRegistered) {
    const bool before = IsHosted();
    m_watcherPresent = watcherPresent;
    m_hostRegistered = hostRegistered;
    if (IsHosted() != before && m_handlers.hostChanged)
        Post(m_handlers.hostChanged);
}

// Sent with no destination, to every listener, and only while the item holds a bus name.
void StatusNotifierItem::Emit(const char* signal) {
    if (m_shown)
        g_dbus_connection_emit_signal(m_bus, nullptr, kPath, kInterface, signal, nullptr, nullptr);
}

// Handlers run later from the owner's event loop, never inside a bus callback.
void StatusNotifierItem::Post(std::function<void()> action) {
    m_owner->CallAfter([action = std::move(action)] { action(); });
}
