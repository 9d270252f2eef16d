/*
 * Exports a flat menu as a dbusmenu object on a GDBus connection. The constructor registers the
 * interface parsed from the XML below at kPath, with a vtable whose two plain callbacks forward to
 * Call and Property. Each layout or property request rebuilds the items from the entries handler,
 * so nothing about the entries is cached; only the revision counter is kept. Changed bumps that
 * counter and emits LayoutUpdated so hosts read the layout again. Clicks gathered from Event or
 * EventGroup are not handled inside the bus callback but handed to the post function, which runs
 * the clicked handler later.
 */
#include "app/DBusMenu.h"

#include <gio/gio.h>

namespace {

// Used when emitting signals; it has to match the interface name in the introspection XML.
constexpr const char* kInterface = "com.canonical.dbusmenu";

// Only interfaces[0] of this node is registered, so the dbusmenu interface must stay first here,
// and its method and property names must match the strings Call and Property compare against.
const char* const kIntrospection = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ia{sas})" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
  </interface>
</node>)xml";

// Receives every method call on the object; a null result from Call, for a method it does not
// serve or a GetProperty that finds nothing, becomes an UnknownMethod error reply.
void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    GVariant* result = static_cast<DBusMenu*>(self)->Call(method, parameters);
    if (result)
        g_dbus_method_invocation_return_value(invocation, result);
    else
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "No such method: %s", method);
}

// Passes on Property's value for the read-only properties, null for names it does not know.
GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                        GError**, gpointer self) {
    return static_cast<DBusMenu*>(self)->Property(name);
}

// No set-property callback, since every property in the XML is read-only.
const GDBusInterfaceVTable kVTable = {OnMethodCall, OnGetProperty, nullptr, {}};

}  // namespace

// The object answers calls as soon as the constructor registers it, with this as the callback
// data, which is why copying is deleted; m_objectId stays 0 if registration fails, and the
// destructor then skips unregistering.
DBusMenu::DBusMenu(GDBusConnection* bus, Handlers handlers, std::function<void(std::function<void()>)> post)
    : m_bus(bus), m_handlers(std::move(handlers)), m_post(std::move(post)) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    m_objectId = g_dbus_connection_register_object(m_bus, kPath, node->interfaces[0], &kVTable, this, nullptr, nullptr);
    // The registration holds its own reference to the interface info, so the parsed node can be
    // released here.
    g_dbus_node_info_unref(node);
}

// Unregistering stops the bus from calling into this object after it is gone.
DBusMenu::~DBusMenu() {
    if (m_objectId)
        g_dbus_connection_unregister_object(m_bus, m_objectId);
}

// Parent 0 in the signal marks the whole tree from the root as changed, so hosts call GetLayout
// again and see the new revision; the first Changed sends revision 2, since the counter starts at
// 1.
void DBusMenu::Changed() {
    ++m_revision;
    g_dbus_connection_emit_signal(m_bus, nullptr, kPath, kInterface, "LayoutUpdated",
                                  g_variant_new("(ui)", m_revision, 0), nullptr);
}

// An unset entries handler yields an empty menu instead of calling an empty std::function, which
// would throw.
std::vector<DBusMenu::Entry> DBusMenu::Entries() const {
    return m_handlers.entries ? m_handlers.entries() : std::vector<Entry>{};
}

// A separator carries only type, other items label and enabled; the map is returned floating, so
// it can be embedded with @a{sv}, and GetProperty sinks it itself.
GVariant* DBusMenu::ItemProperties(const Entry& entry) const {
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    if (entry.separator) {
        g_variant_builder_add(&properties, "{sv}", "type", g_variant_new_string("separator"));
    } else {
        g_variant_builder_add(&properties, "{sv}", "label", g_variant_new_string(entry.label.c_str()));
        g_variant_builder_add(&properties, "{sv}", "enabled", g_variant_new_boolean(entry.enabled));
    }
    return g_variant_builder_end(&properties);
}

// The request's arguments are never read, so whatever parent or depth is asked for, the whole tree
// from root 0 is returned: the root with children-display set to submenu and one child per entry,
// each with an empty child array.
GVariant* DBusMenu::Layout() const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    int separators = 0;
    for (const Entry& entry : Entries()) {
        // Separators have no command of their own: numbered from far below the commands.
        const int id = entry.separator ? 100000 + ++separators : entry.id;
        GVariant* item = g_variant_new("(i@a{sv}@av)", id, ItemProperties(entry), g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0));
        g_variant_builder_add(&children, "v", item);
    }
    GVariantBuilder root;
    g_variant_builder_init(&root, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&root, "{sv}", "children-display", g_variant_new_string("submenu"));
    return g_variant_new("(u(i@a{sv}@av))", m_revision, 0, g_variant_builder_end(&root),
                         g_variant_builder_end(&children));
}

// Returns the reply tuple matching the method's out arguments in the XML, or null for any method
// not served here.
GVariant* DBusMenu::Call(const std::string& method, GVariant* parameters) {
    if (method == "GetLayout")
        return Layout();
    // False, because the layout is always built fresh and there is nothing to refresh before
    // showing.
    if (method == "AboutToShow")
        return g_variant_new("(b)", FALSE);
    // Both lists empty: no item needs an update and none is reported as an error.
    if (method == "AboutToShowGroup")
        return g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                             g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0));
    // Sends records only for ids naming a non-separator entry; unknown and separator ids are
    // dropped silently, propertyNames is not read so every property is sent, and an id repeated in
    // the request gets repeated records.
    if (method == "GetGroupProperties") {
        GVariant* ids = g_variant_get_child_value(parameters, 0);
        GVariantBuilder result;
        g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
        const std::vector<Entry> entries = Entries();
        for (gsize i = 0; i < g_variant_n_children(ids); ++i) {
            gint32 id = 0;
            g_variant_get_child(ids, i, "i", &id);
            for (const Entry& entry : entries)
                if (!entry.separator && entry.id == id)
                    g_variant_builder_add(&result, "(i@a{sv})", id, ItemProperties(entry));
        }
        // g_variant_get_child_value hands back a new reference, released once the ids are read.
        g_variant_unref(ids);
        return g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&result));
    }
    // The first non-separator entry with the id is searched for the name; an unknown id, or a
    // property the item lacks such as type on a command, falls through to null and so to an error
    // reply.
    if (method == "GetProperty") {
        gint32 id = 0;
        const gchar* name = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &name);
        for (const Entry& entry : Entries()) {
            if (entry.separator || entry.id != id)
                continue;
            GVariant* properties = ItemProperties(entry);
            GVariant* value = g_variant_lookup_value(properties, name, nullptr);
            // Sinking takes over the floating map so the unref frees it.
            g_variant_unref(g_variant_ref_sink(properties));
            if (value)
                return g_variant_new("(v)", value);
        }
        return nullptr;
    }
    // Only the clicked event id acts; every other event id is accepted and ignored, and ids are
    // not checked against the entries before reaching the handler.
    if (method == "Event" || method == "EventGroup") {
        std::vector<int> clicked;
        if (method == "Event") {
            gint32 id = 0;
            const gchar* event = nullptr;
            // The &s form borrows the event string from parameters, and the null pointers skip the
            // data and timestamp.
            g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
            if (std::string(event) == "clicked")
                clicked.push_back(id);
        } else {
            GVariantIter* events = nullptr;
            g_variant_get(parameters, "(a(isvu))", &events);
            gint32 id = 0;
            const gchar* event = nullptr;
            // g_variant_iter_loop releases the previous round's values itself, so nothing is freed
            // inside the loop.
            while (g_variant_iter_loop(events, "(i&svu)", &id, &event, nullptr, nullptr))
                if (std::string(event) == "clicked")
                    clicked.push_back(id);
            g_variant_iter_free(events);
        }
        // Each click is posted rather than called here, so the handler runs outside the bus
        // callback; the lambda captures this, so the object has to outlive any posted call.
        for (int id : clicked)
            if (m_handlers.clicked)
                m_post([this, id] { m_handlers.clicked(id); });
        if (method == "Event")
            return g_variant_new("()");
        // EventGroup's idErrors list is always empty.
        return g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0));
    }
    return nullptr;
}

// Protocol version 3, left-to-right text, normal status and no icon theme paths; names outside
// these four yield null.
GVariant* DBusMenu::Property(const std::string& name) const {
    if (name == "Version")
        return g_variant_new_uint32(3);
    if (name == "TextDirection")
        return g_variant_new_string("ltr");
    if (name == "Status")
        return g_variant_new_string("normal");
    if (name == "IconThemePath")
        return g_variant_new_strv(nullptr, 0);
    return nullptr;
}
