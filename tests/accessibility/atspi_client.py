#!/usr/bin/python3
"""An assistive technology client for the tests: finds the application with the given process id
on the accessibility bus and prints its tree, presses an object's action or sets its value.

  atspi_client.py PID dump             one line per object: depth, role, name, checked, value, text
  atspi_client.py PID press ROLE NAME  runs the first action of the object with that role and name
  atspi_client.py PID set ROLE NAME N  sets the value of that object
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find_application(pid):
    # The application registers with the bus while it starts; wait for it a while.
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    sys.exit("application %d not on the accessibility bus" % pid)


def walk(node, depth=0):
    yield depth, node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    value = node.get_value_iface()
    text = node.get_text_iface()
    checked = node.get_state_set().contains(Atspi.StateType.CHECKED)
    return "\t".join([
        node.get_role_name(),
        node.get_name() or "",
        "checked" if checked else "",
        "%g" % value.get_current_value() if value is not None else "",
        text.get_text(0, -1) if text is not None else "",
    ])


def find(app, role, name):
    for _, node in walk(app):
        if node.get_role_name() == role and node.get_name() == name:
            return node
    sys.exit("no %s named %r" % (role, name))


def main():
    pid, command = int(sys.argv[1]), sys.argv[2]
    app = find_application(pid)
    if command == "dump":
        for depth, node in walk(app):
            print("%d\t%s" % (depth, describe(node)))
    elif command == "press":
        if not find(app, sys.argv[3], sys.argv[4]).get_action_iface().do_action(0):
            sys.exit("action refused")
    elif command == "set":
        if not find(app, sys.argv[3], sys.argv[4]).get_value_iface().set_current_value(float(sys.argv[5])):
            sys.exit("value refused")
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
