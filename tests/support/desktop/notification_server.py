#!/usr/bin/python3
"""A notification server (org.freedesktop.Notifications) on the session bus.

Usage: notification_server.py LOG. Each notification is written to LOG as
"notify ID REPLACES SUMMARY|BODY".
"""
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/>
  </method>
</interface></node>"""

log = open(sys.argv[1], "a", buffering=1)
last_id = [0]


def method(connection, sender, path, interface, name, parameters, invocation):
    if name == "Notify":
        app, replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
        notification = replaces or last_id[0] + 1
        last_id[0] = max(last_id[0], notification)
        log.write("notify %d %d %s|%s\n" % (notification, replaces, summary, body))
        invocation.return_value(GLib.Variant("(u)", (notification,)))
    elif name == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif name == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "tests", "1", "1.2")))
    else:
        invocation.return_value(None)


bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
node = Gio.DBusNodeInfo.new_for_xml(XML)
bus.register_object("/org/freedesktop/Notifications", node.interfaces[0], method, None, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                               None, None)
GLib.MainLoop().run()
