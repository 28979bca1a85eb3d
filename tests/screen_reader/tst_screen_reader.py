# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""Both programs as a screen reader meets them: started on the display with
the accessibility bus, their controls listed, read and pressed through it
alone. Exits 77 (skipped) without the bus that ./test starts."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reader  # noqa: E402

PROGRAM_DIR = sys.argv[1] if len(sys.argv) > 1 else ""
NAMES_COUNT = 100_000
# The line above the winner as the bus tells it, without its dots.
WINNER_LINE = "مبروك للفائز"
PROMPT = "اكتب الاسم ثم إنتر:"

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)
    return condition


def name_of(i):
    return "مشترك رقم %d" % (i + 1)


class Announcements:
    """Counts what a screen reader speaks unasked: a notification that comes
    into sight, by the notification's description (or its name)."""

    EVENT = "object:state-changed:showing"

    def __init__(self):
        self.seen = []
        self.named = []
        self.listener = reader.Atspi.EventListener.new(self.on_event)
        self.listener.register(self.EVENT)

    def on_event(self, event):
        try:
            if event.detail1 == 1 and reader.role(event.source) == "notification":
                self.seen.append(event.source.get_description())
                self.named.append(reader.name(event.source))
        except reader.GLib.Error:
            pass

    def count(self, description):
        return sum(1 for d in self.seen if d == description)

    def count_named(self, name):
        return sum(1 for n in self.named if n == name)

    def close(self):
        self.listener.deregister(self.EVENT)


class BusTraffic:
    """Counts what one program raises on the bus that a reader may speak:
    names that change, things that come into or out of sight, texts."""

    EVENTS = ("object:property-change:accessible-name", "object:state-changed:showing",
              "object:text-changed")

    def __init__(self, pid):
        self.pid = pid
        self.seen = []
        self.listener = reader.Atspi.EventListener.new(self.on_event)
        for event in self.EVENTS:
            self.listener.register(event)

    def on_event(self, event):
        try:
            if event.source.get_process_id() == self.pid:
                self.seen.append("%s %s %r" % (event.type, reader.role(event.source),
                                               reader.name(event.source)))
        except reader.GLib.Error:
            pass

    def take(self):
        reader.pump(0.2)
        seen, self.seen = self.seen, []
        return seen

    def close(self):
        for event in self.EVENTS:
            self.listener.deregister(event)


class Program:
    def __init__(self, name, names_file=None, arguments=(), sound=True):
        self.folder = tempfile.mkdtemp(prefix="draw-reader-")
        shutil.copy(os.path.join(PROGRAM_DIR, name), self.folder)
        wave = os.path.join(PROGRAM_DIR, "choose.wav")
        if sound and os.path.exists(wave):
            shutil.copy(wave, self.folder)
        if names_file is not None:
            with open(os.path.join(self.folder, "names.txt"), "wb") as f:
                f.write(names_file)
        self.process = subprocess.Popen([os.path.join(self.folder, name), *arguments],
                                        cwd=self.folder,
                                        env=reader.program_environment(),
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def ended(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def check_told_once(events, description, what):
    reader.pump(1.0)
    told = events.count(description)
    check(told == 1, "%s is told once (%d times)" % (what, told))
    events.close()


def check_exit(win, program, what, program_name):
    check(reader.press(reader.find(win, "push button", "خروج")),
          "%s's press action runs" % what)
    check(program.ended(10) == 0, "%s ends %s with status 0" % (what, program_name))


def listed_window(program, program_name, expected_controls):
    """The program's window once the bus shows it, after its tree is printed
    and its controls are checked by role and name."""
    app = reader.application(program.process.pid, 30)
    if not check(app is not None, "%s shows itself on the accessibility bus" % program_name):
        return None
    win = reader.window(app)
    print("\n".join(reader.describe(app)))
    check(reader.role(win) == "frame", "%s's window is a frame (%s)" % (program_name, reader.role(win)))
    found = [(reader.role(c), reader.name(c)) for c in reader.controls(win)]
    for expected in expected_controls:
        check(expected in found, "%s lists the %s %s" % ((program_name,) + expected))
    return win


def names_program():
    lines = "".join(name_of(i) + "\r\n" for i in range(NAMES_COUNT))
    program = Program("names", lines.encode("utf-8"))
    try:
        win = listed_window(program, "names", [
            ("push button", "خلط الأسماء"), ("push button", "إخفاء القائمة"),
            ("push button", "إدخال الأسماء"), ("push button", "مسح الأسماء"),
            ("push button", "خروج"), ("list", "قائمة الأسماء"), ("text", PROMPT)])
        if win is None:
            return
        draw = reader.find(win, "push button", "خلط الأسماء")
        check("focused" in reader.states(draw), "the draw button has the focus at start")

        names = reader.find(win, "list", "قائمة الأسماء")
        full = reader.wait_for(lambda: names.get_child_count() == NAMES_COUNT, 20)
        check(full, "the list counts %d names (it has %d)" % (NAMES_COUNT, names.get_child_count()))
        places = [0, NAMES_COUNT // 2, NAMES_COUNT - 1]
        for place, item in zip(places, reader.items(names, places)):
            check(item is not None and reader.role(item) == "list item",
                  "the list has an item at %d" % place)
            if item is None:
                continue
            check(reader.name(item) == name_of(place),
                  "item %d reads %r (%r)" % (place, name_of(place), reader.name(item)))
            check(item.get_index_in_parent() == place, "item %d knows its place" % place)

        events = Announcements()
        traffic = BusTraffic(program.process.pid)
        check(reader.press(draw), "the draw button's press action runs")
        winner_label = lambda: reader.find_by_description(win, "notification", WINNER_LINE)  # noqa: E731
        check(reader.wait_for(lambda: "showing" not in reader.states(win), 10),
              "the main window gives way to the draw window")
        app = reader.application(program.process.pid, 10)
        drawing = reader.window(app)
        check(drawing is not None and reader.name(drawing) == "السحب",
              "the draw window is named (%r)" % (reader.name(drawing) if drawing else None))
        check(drawing is not None and reader.role(drawing) == "frame",
              "the draw window is a frame (%s)" % (reader.role(drawing) if drawing else None))
        check(not reader.name(winner_label()).strip(),
              "the winner is not on the bus while the draw is on")
        shown = reader.wait_for(
            lambda: "showing" in reader.states(win) and
            "showing" in reader.states(winner_label()) and reader.name(winner_label()).strip(),
            20)
        check(shown, "the main window comes back with the winner")
        during = traffic.take()
        # The windows' coming and going shows each of their controls to the
        # bus; what a reader would speak are the names and texts that change.
        spoken = [e for e in during if "showing" not in e.split()[0]]
        check(len(spoken) <= 8, "a draw changes a handful of names and texts on the bus (%d: %s)"
              % (len(spoken), "; ".join(spoken)))
        check(len(during) <= 40, "a draw raises no stream of events on the bus (%d)"
              % len(during))
        reader.pump(2.0)
        after = traffic.take()
        check(len(after) <= 1, "the blinking line raises nothing (%d: %s)"
              % (len(after), "; ".join(after[:10])))
        traffic.close()
        winner = reader.name(winner_label())
        check(winner in {name_of(i) for i in range(NAMES_COUNT)},
              "the winner %r is one of the names" % winner)
        check_told_once(events, WINNER_LINE, "the winner")

        events = Announcements()
        check(reader.press(reader.find(win, "push button", "إدخال الأسماء")),
              "the entry button's press action runs")
        reader.pump(1.0)
        opened = events.count_named(PROMPT)
        check(opened == 1, "the entry's opening is told once (%d times)" % opened)
        events.close()
        check_exit(win, program, "the exit picture", "names")
    finally:
        program.close()


def number_program():
    program = Program("number")
    try:
        win = listed_window(program, "number", [
            ("push button", "اختر"), ("push button", "جديد"), ("push button", "خروج"),
            ("text", "أدخل الحد الأقصى")])
        if win is None:
            return
        box = reader.find(win, "text", "أدخل الحد الأقصى")
        check(reader.wait_for(lambda: "focused" in reader.states(box), 10),
              "the maximum box has the focus at start")
        check(reader.set_text(box, "7"), "the maximum is typed through the bus")

        labels = [c for c in reader.controls(win) if reader.role(c) == "notification"]
        check(len(labels) == 1, "number has one notification, for the result")
        result = labels[0]
        description = result.get_description()
        events = Announcements()
        check(reader.press(reader.find(win, "push button", "اختر")),
              "the choose button's press action runs")
        told = reader.wait_for(lambda: events.count(description) > 0, 10)
        check(told, "the result is told when it stays")
        number = reader.name(result).strip()
        check(number.isdigit() and 1 <= int(number) <= 7,
              "the result %r lies in 1..7" % number)
        check_told_once(events, description, "the result, not every number of the show,")
        check_exit(win, program, "the exit button", "number")
    finally:
        program.close()


def main():
    if not os.environ.get("DISPLAY"):
        print("SKIP: these tests run the programs on an X display; DISPLAY is unset. "
              "Run them through ./test, which starts one.")
        return reader.SKIP
    if not reader.connect():
        print("SKIP: no accessibility bus (DRAW_ACCESSIBILITY_BUS is unset); ./test starts one.")
        return reader.SKIP
    names_program()
    number_program()
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
