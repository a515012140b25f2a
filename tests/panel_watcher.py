#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A panel's side of the StatusNotifierItem protocol, for the tests of
`selenar --panel` on a private session bus. Run by Debian's /usr/bin/python3,
which has gi.

  panel_watcher.py            a watcher with its host registered, as a panel
                              runs one: prints "registered SERVICE" for each
                              item that registers, and runs until stopped
  panel_watcher.py read S     prints the item of service S as a host reads it,
                              in JSON: the tooltip's title, the icon's pixmaps
                              (ARGB32 in network byte order, in base64) and
                              the menu's labels
  panel_watcher.py activate S a primary click on the item
"""

import base64
import json
import sys

from gi.repository import Gio, GLib

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

items = []


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem":
        # Qt passes its unique name; its item lies at /StatusNotifierItem.
        service = parameters.unpack()[0] or sender
        items.append(service)
        connection.emit_signal(None, PATH, NAME, "StatusNotifierItemRegistered", GLib.Variant("(s)", (service,)))
        print("registered", service, flush=True)
    invocation.return_value(None)


def on_property(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        # This watcher is its own host.
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object(PATH, node.interfaces[0], on_call, on_property, None)


def on_name(connection, name):
    connection.emit_signal(None, PATH, NAME, "StatusNotifierHostRegistered", None)
    print("watching", flush=True)


ITEM_PATH = "/StatusNotifierItem"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"


def call(bus, service, path, interface, method, signature, arguments):
    return bus.call_sync(service, path, interface, method, GLib.Variant(signature, arguments), None,
                         Gio.DBusCallFlags.NONE, 10000, None).unpack()


def item_property(bus, service, name):
    return call(bus, service, ITEM_PATH, "org.freedesktop.DBus.Properties", "Get", "(ss)",
                (ITEM_INTERFACE, name))[0]


def labels(layout):
    _, properties, children = layout
    found = [properties["label"]] if "label" in properties else []
    for child in children:
        found += labels(child)
    return found


def read(service):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    tooltip = item_property(bus, service, "ToolTip")
    pixmaps = item_property(bus, service, "IconPixmap")
    menu = item_property(bus, service, "Menu")
    _, layout = call(bus, service, menu, "com.canonical.dbusmenu", "GetLayout", "(iias)", (0, -1, []))
    print(json.dumps({
        "tooltip": tooltip[2],
        "pixmaps": [{"width": w, "height": h, "argb": base64.b64encode(bytes(data)).decode()}
                    for w, h, data in pixmaps],
        "labels": labels(layout),
    }), flush=True)


def activate(service):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    call(bus, service, ITEM_PATH, ITEM_INTERFACE, "Activate", "(ii)", (0, 0))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "read":
        read(sys.argv[2])
        return
    if len(sys.argv) == 3 and sys.argv[1] == "activate":
        activate(sys.argv[2])
        return
    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                     lambda *_: sys.exit("the watcher's name is taken"))
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
