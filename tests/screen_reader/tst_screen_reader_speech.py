# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""Both programs heard through a real screen reader: Orca on the suite's
buses, set up as the README tells an organiser whose system is not in Arabic,
its speech read from its debug log and its voice recorded from the suite's
sound server. Exits 77 (skipped) without the display, the buses and the sound
server that ./test starts, or without Orca and its speech."""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reader  # noqa: E402
import speech_log  # noqa: E402
import tst_screen_reader as screen  # noqa: E402

README = sys.argv[2] if len(sys.argv) > 2 else ""
WINNER = "نور الهدى"
TYPED = "سارة"
ADDED = "أضيف الاسم " + TYPED
PROMPT = "اكتب الاسم ثم إنتر:"
BOX = "أدخل الحد الأقصى"
# The first speech after the winner is told ("notification" and the name):
# about 1.5 s in an Arabic voice, above 7 s spelt letter by letter.
LONGEST_WORDS_S = 3.5
check = screen.check


def readme_voice_setting():
    """The setting that the README gives for Orca, as it prints it."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    at = text.find("app-settings/names.conf")
    block = re.search(r"```json\n(.*?)```", text[at:], re.S) if at >= 0 else None
    return block.group(1) if block else None


def prefs_as_the_readme_says(folder):
    setting = readme_voice_setting()
    if not check(setting is not None, "the README gives Orca's setting for the programs"):
        return False
    json.loads(setting)
    os.makedirs(os.path.join(folder, "app-settings"))
    for program in ("names", "number"):
        with open(os.path.join(folder, "app-settings", program + ".conf"), "w",
                  encoding="utf-8") as f:
            f.write(setting)
    return True


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "100", *keys], check=True)


def told(orca, since, words):
    """How often Orca said the words since the mark, once it has had a moment
    to say them again."""
    reader.pump(1.0)
    return sum(1 for u in orca.said(since) if words in u.text)


def ended_or_long(heard):
    return heard if heard is not None and (heard[1] or heard[0] >= LONGEST_WORDS_S) else None


def said_next(orca, since, utterance, timeout):
    """What Orca says right after that utterance."""
    def following():
        said = orca.said(since)
        at = said.index(utterance)
        return said[at + 1] if at + 1 < len(said) else None
    return reader.wait_for(following, timeout)


def names_program(orca):
    program = screen.Program("names", (WINNER + "\r\n").encode("utf-8"), sound=False)
    try:
        app = reader.application(program.process.pid, 30)
        if not check(app is not None, "names shows itself on the accessibility bus"):
            return
        win = reader.window(app)
        focus = orca.wait_said(lambda t: "خلط الأسماء" in t, 0, 20)
        check(focus is not None and focus.language == "ar",
              "Orca speaks names' focused button in an Arabic voice (%r)" % focus)

        sound = speech_log.Sound()
        since = orca.mark()
        check(reader.press(reader.find(win, "push button", "خلط الأسماء")),
              "the draw button's press action runs")
        winner = orca.wait_said(lambda t: WINNER in t, since, 30)
        if check(winner is not None, "Orca speaks the winner (%s)" % orca.said(since)):
            check(winner.language == "ar", "the winner is spoken in an Arabic voice (%s)"
                  % winner.language)
            heard = reader.wait_for(lambda: ended_or_long(sound.speech_after(winner.arrived)),
                                    LONGEST_WORDS_S + 10)
            check(heard is not None and heard[1] and heard[0] < LONGEST_WORDS_S,
                  "the winner's name is spoken as words, not letter by letter (%s s)"
                  % (heard[0] if heard else None))
        sound.stop()
        check(told(orca, since, WINNER) == 1, "the winner is told once")
        congratulation = [u.text for u in orca.said(since) if "مبروك للفائز" in u.text]
        check(congratulation and all("." * 2 not in t for t in congratulation),
              "the congratulation is spoken without its dots (%s)" % congratulation)

        since = orca.mark()
        check(reader.press(reader.find(win, "push button", "إدخال الأسماء")),
              "the entry button's press action runs")
        opened = orca.wait_said(lambda t: PROMPT in t, since, 10)
        check(opened is not None, "the entry's opening is told (%s)" % orca.said(since))
        check(told(orca, since, PROMPT) == 1, "the entry's opening is told once")

        box = reader.find(win, "text", PROMPT)
        check(reader.Atspi.Component.grab_focus(box), "the entry box takes the focus")
        reader.wait_for(lambda: "focused" in reader.states(box), 10)
        check(reader.set_text(box, TYPED), "a name is typed through the bus")
        since = orca.mark()
        key("Return")
        added = orca.wait_said(lambda t: ADDED in t, since, 10)
        check(added is not None and added.text.startswith(ADDED),
              "the name's joining the list is told (%s)" % orca.said(since))
        check(told(orca, since, ADDED) == 1, "the name's joining is told once")
        screen.check_exit(win, program, "the exit picture", "names")
    finally:
        program.close()


def number_program(orca):
    since = orca.mark()
    program = screen.Program("number")
    try:
        app = reader.application(program.process.pid, 30)
        if not check(app is not None, "number shows itself on the accessibility bus"):
            return
        win = reader.window(app)
        box = reader.find(win, "text", BOX)
        focus = orca.wait_said(lambda t: BOX in t, since, 20)
        check(focus is not None and focus.language == "ar",
              "Orca speaks number's box in an Arabic voice (%r)" % focus)
        subprocess.run(["xdotool", "type", "--delay", "100", "75"], check=True)
        check(reader.wait_for(lambda: reader.Atspi.Text.get_text(box, 0, -1) == "75", 10),
              "75 is typed into the box")
        since = orca.mark()
        key("Tab", "shift+Tab")
        back = orca.wait_said(lambda t: BOX in t, since, 10)
        if check(back is not None, "Orca speaks the box when it takes the focus again"):
            text = said_next(orca, since, back, 5)
            check(text is not None and text.text.startswith("75"),
                  "the box's text is read whole (%r)" % text)
        screen.check_exit(win, program, "the exit button", "number")
    finally:
        program.close()


def main():
    if not os.environ.get("DISPLAY") or not reader.connect():
        print("SKIP: this test needs the display and the accessibility bus that ./test starts.")
        return reader.SKIP
    if not os.environ.get("DRAW_TEST_SINK"):
        print("SKIP: this test records the speech from the sound server that ./test starts.")
        return reader.SKIP
    lacking = speech_log.missing()
    if lacking:
        print("SKIP: %s." % lacking)
        return reader.SKIP
    with tempfile.TemporaryDirectory(prefix="draw-speech-") as folder:
        prefs = os.path.join(folder, "prefs")
        if not prefs_as_the_readme_says(prefs):
            return 1
        orca = speech_log.SpeakingReader(prefs, os.path.join(folder, "orca.log"))
        try:
            if check(orca.started(), "Orca starts on the suite's buses"):
                names_program(orca)
                number_program(orca)
        finally:
            orca.stop()
            if screen.failures:
                with open(os.path.join(folder, "orca.log"), encoding="utf-8") as f:
                    log = f.read()
                print("Orca's speech:\n" + "\n".join(
                    line for line in log.splitlines() if "SPEECH OUTPUT" in line))
    print("%d failed" % len(screen.failures))
    return 1 if screen.failures else 0


if __name__ == "__main__":
    sys.exit(main())
