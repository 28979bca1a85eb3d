# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""What a screen reader sees of the programs: their windows and controls on
the accessibility bus, read and pressed through it.

Used by the screen-reader test and, as a command, by the end-to-end tests:

    reader.py PID tree                   the window's controls, one a line
    reader.py PID find ROLE NAME         a control's place on the screen: x y w h
                                         (in any window on show, a message's too)
    reader.py PID find-described ROLE DESCRIPTION   the same, by its description
    reader.py PID press ROLE NAME        runs the control's press action
    reader.py PID read ROLE NAME         what a reader hears of it, as JSON: its
                                         name, description, whether it is on
                                         show and, for a list, its items' names
    reader.py PID read-described ROLE DESCRIPTION   the same, by its description
"""
import json
import os
import sys
import time

SKIP = 77


def connect():
    """Points this process at the suite's accessibility bus; False without one."""
    address = os.environ.get("DRAW_ACCESSIBILITY_BUS", "")
    if not address:
        return False
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    return True


def program_environment():
    """What a program needs to show itself on the suite's accessibility bus."""
    environment = dict(os.environ)
    environment["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DRAW_ACCESSIBILITY_BUS"]
    environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    environment.pop("QT_QPA_PLATFORM", None)
    return environment


import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def pump(seconds=0.0):
    """Lets the bus's events in for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(condition, timeout, step=0.05):
    end = time.monotonic() + timeout
    while True:
        pump()
        try:
            value = condition()
        except GLib.Error:
            value = None
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(step)


def application(pid, timeout=20):
    def find():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        return None

    return wait_for(find, timeout)


def role(node):
    return node.get_role_name()


def name(node):
    node.clear_cache()
    return node.get_name()


def states(node):
    state_set = node.get_state_set()
    return {s.value_nick for s in state_set.get_states()}


def windows(app):
    app.clear_cache()
    return [app.get_child_at_index(i) for i in range(app.get_child_count())]


def showing_windows(app):
    """The program's windows on show: the main one and any message over it."""
    return [w for w in windows(app) if w is not None and "showing" in states(w)]


def window(app, timeout=10):
    """The program's window that is on show."""
    def showing():
        shown = showing_windows(app)
        return shown[0] if shown else None

    return wait_for(showing, timeout)


def controls(win):
    win.clear_cache()
    return [win.get_child_at_index(i) for i in range(win.get_child_count())]


def descendants(win):
    """The window's controls, and those inside panels (a message's buttons
    stand in a box of their own); a list's items are not among them."""
    for node in controls(win):
        if node is None:
            continue
        yield node
        if role(node) in ("panel", "filler"):
            yield from descendants(node)


def find(win, role_name, control_name):
    for node in descendants(win):
        if role(node) == role_name and name(node) == control_name:
            return node
    return None


def find_by_description(win, role_name, description):
    for node in descendants(win):
        if role(node) == role_name and node.get_description() == description:
            return node
    return None


def actions(node):
    try:
        return [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    except (GLib.Error, TypeError):
        return []


def press(node):
    names = actions(node)
    if "Press" not in names:
        raise RuntimeError("%s %r has no press action" % (role(node), name(node)))
    return Atspi.Action.do_action(node, names.index("Press"))


def extents(node):
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def set_text(node, text):
    return Atspi.EditableText.set_text_contents(node, text)


def items(lst, indexes):
    """The texts of the list's items at those places, as a reader reads them."""
    lst.clear_cache()
    return [lst.get_child_at_index(i) for i in indexes]


def describe(node, depth=0):
    """One line per control, as a reader lists them: role, name, description,
    states; a list with its count and its first items."""
    line = "  " * depth + "[%s] %r" % (role(node), name(node))
    description = node.get_description()
    if description:
        line += " (%s)" % description
    marks = sorted(states(node) & {"focused", "focusable", "selected", "showing", "editable"})
    if marks:
        line += " {%s}" % ", ".join(marks)
    pressable = actions(node)
    if "Press" in pressable:
        line += " press"
    lines = [line]
    count = node.get_child_count()
    if role(node) in ("list", "list box"):
        lines[0] += " %d items" % count
        for item in items(node, range(min(count, 3))):
            lines += describe(item, depth + 1)
        if count > 3:
            lines.append("  " * (depth + 1) + "...")
        return lines
    for i in range(count):
        child = node.get_child_at_index(i)
        if child is not None:
            lines += describe(child, depth + 1)
    return lines


def main(argv):
    if not connect():
        print("SKIP: no accessibility bus (DRAW_ACCESSIBILITY_BUS is unset); ./test starts one")
        return SKIP
    pid = int(argv[1])
    command = argv[2]
    app = application(pid)
    if app is None:
        print("the program %d is not on the accessibility bus" % pid, file=sys.stderr)
        return 1
    if command == "tree":
        print("\n".join(describe(app)))
        return 0
    win = window(app)
    if win is None:
        print("the program shows no window", file=sys.stderr)
        return 1
    by = find_by_description if command in ("find-described", "read-described") else find

    def in_any_window():
        # A message box is a window of its own beside the main one.
        for shown in showing_windows(app):
            node = by(shown, argv[3], argv[4])
            if node is not None:
                return node
        return None

    node = wait_for(in_any_window, 10)
    if node is None:
        print("no %s %r" % (argv[3], argv[4]), file=sys.stderr)
        return 1
    if command in ("find", "find-described"):
        print("%d %d %d %d" % extents(node))
        return 0
    if command == "press":
        return 0 if press(node) else 1
    if command in ("read", "read-described"):
        heard = {"name": name(node), "description": node.get_description(),
                 "showing": "showing" in states(node)}
        if role(node) in ("list", "list box"):
            count = min(node.get_child_count(), 1000)
            heard["items"] = [name(item) if item is not None else None
                              for item in items(node, range(count))]
        print(json.dumps(heard, ensure_ascii=False))
        return 0
    print("unknown command %r" % command, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
