#!/usr/bin/python3
"""A desktop portal offering GlobalShortcuts (org.freedesktop.portal.Desktop) on the session bus.

Usage: shortcuts_portal.py LOG. Writes "session" when a session is made and "bind ID TRIGGER" for
each shortcut bound, then presses every bound shortcut once (the Activated signal) and writes
"activated ID".
"""
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.portal.GlobalShortcuts">
  <method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
  <method name="BindShortcuts">
    <arg type="o" direction="in"/><arg type="a(sa{sv})" direction="in"/><arg type="s" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
  </method>
  <method name="ListShortcuts">
    <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
  </method>
  <signal name="Activated"><arg type="o"/><arg type="s"/><arg type="t"/><arg type="a{sv}"/></signal>
  <signal name="Deactivated"><arg type="o"/><arg type="s"/><arg type="t"/><arg type="a{sv}"/></signal>
  <property name="version" type="u" access="read"/>
</interface></node>"""

PATH = "/org/freedesktop/portal/desktop"
log = open(sys.argv[1], "a", buffering=1)


def request_path(sender, token):
    return "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)


def respond(connection, sender, path, results):
    def emit():
        connection.emit_signal(sender, path, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (0, results)))
        return False
    GLib.timeout_add(50, emit)


def method(connection, sender, path, interface, name, parameters, invocation):
    args = parameters.unpack()
    options = args[-1]
    request = request_path(sender, options.get("handle_token", "t"))
    invocation.return_value(GLib.Variant("(o)", (request,)))
    if name == "CreateSession":
        session = "%s/session/%s/%s" % (PATH, sender[1:].replace(".", "_"),
                                         options.get("session_handle_token", "s"))
        log.write("session\n")
        respond(connection, sender, request, {"session_handle": GLib.Variant("s", session)})
    elif name == "BindShortcuts":
        session, shortcuts = args[0], args[1]
        for shortcut, properties in shortcuts:
            log.write("bind %s %s\n" % (shortcut, properties.get("preferred_trigger", "")))
        respond(connection, sender, request, {})

        def press():
            for shortcut, _ in shortcuts:
                connection.emit_signal(sender, PATH, interface, "Activated",
                                       GLib.Variant("(osta{sv})", (session, shortcut, 0, {})))
                log.write("activated %s\n" % shortcut)
            return False
        GLib.timeout_add(500, press)


def prop(connection, sender, path, interface, name):
    return GLib.Variant("u", 1)


bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
node = Gio.DBusNodeInfo.new_for_xml(XML)
bus.register_object(PATH, node.interfaces[0], method, prop, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                               None, None)
GLib.MainLoop().run()
