# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""A witnessed draw as the hall sees it: both programs started with
--witnessed on the display with the accessibility bus; the line on the screen
read through the bus, the hall's value typed through it, the draw pressed,
and the row that the draw leaves recomputed here from the shown digits, the
typed value and the list, with nothing of the programs' own code. Exits 77
(skipped) without the bus that ./test starts."""
import csv
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reader  # noqa: E402
import tst_screen_reader as screen  # noqa: E402

NAMES = ["علي", "فاطمة الزهراء", "سارة", "عمر", "ليلى"]
LINE_NAME = "سطر السحب بشاهد"
BOX_NAME = "قيمة القاعة"
check = screen.check


def sha256_hex(data):
    return hashlib.sha256(data).hexdigest()


def shown_line(win):
    """The draw's number, the list's digits (names) and the commitment's 16
    digits, as the line shows them."""
    line = reader.find(win, "label", LINE_NAME)
    if line is None:
        return None
    text = line.get_description()
    draw = re.search(r"السحب (\d+)", text)
    listed = re.search(r"القائمة ([0-9a-f]{16})", text)
    commitment = re.search(r"الالتزام ((?:[0-9a-f]{4} ){3}[0-9a-f]{4})", text)
    return {"text": text, "draw": int(draw.group(1)) if draw else None,
            "list": listed.group(1) if listed else None,
            "commitment": commitment.group(1).replace(" ", "") if commitment else None}


def record_rows(folder):
    path = os.path.join(folder, "draws.csv")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f))
    # A numbered row's fields lose the apostrophe that keeps a spreadsheet
    # from reading them as formulas.
    return [{k: v[1:] if v.startswith("'") else v for k, v in row.items()} for row in rows]


def check_row(row, shown, witness, binding):
    """The row follows from what the hall saw and gave."""
    secret = row["secret"]
    check(row["commitment"].startswith(shown["commitment"]),
          "the row's commitment begins with the 16 digits on the screen")
    check(sha256_hex(bytes.fromhex(secret)) == row["commitment"],
          "SHA-256 of the revealed secret is the commitment")
    check(row["witness"] == witness, "the row holds the hall's value as typed")
    check(row["draw"] == str(shown["draw"]), "the row has the draw's number on the screen")
    seed = sha256_hex(("%s\n%s\n%s\n%s" % (secret, witness, binding, shown["draw"])).encode())
    check(row["seed"] == seed, "the seed is SHA-256 of secret, value, %r and draw" % binding[:16])
    k = int.from_bytes(hashlib.sha256(bytes.fromhex(seed)).digest()[:8], "big") >> 11
    check(row["k"] == str(k), "k follows from the seed")
    return k


def check_next_line(app, shown):
    """After the draw, the line shows the next draw's number and a new commitment."""
    def changed():
        now = shown_line(reader.window(app))
        return now if now and now["commitment"] != shown["commitment"] else None

    again = reader.wait_for(changed, 10)
    check(again is not None and again["draw"] == shown["draw"] + 1,
          "the next draw shows a new commitment and the next number")


def names_program():
    listed = "".join(n + "\n" for n in NAMES).encode()
    program = screen.Program("names", "\r\n".join(NAMES).encode() + b"\r\n", ["--witnessed"])
    try:
        app = reader.application(program.process.pid)
        win = reader.window(app) if app else None
        if not check(win is not None, "names --witnessed shows its window on the bus"):
            return
        shown = reader.wait_for(lambda: shown_line(win), 10)
        if not check(shown is not None and shown["commitment"] is not None,
                     "the witnessed line is read through the bus: %r"
                     % (shown["text"] if shown else None)):
            return
        list_sha = sha256_hex(listed)
        check(shown["list"] == list_sha[:16], "the line shows the list's fingerprint")
        check("5 اسمًا" in shown["text"], "the line shows the number of names")
        box = reader.find(win, "text", BOX_NAME)
        witness = "٤٧١١ 0815"
        check(box is not None and reader.set_text(box, witness),
              "the hall's value is typed through the bus")
        check(reader.press(reader.find(win, "push button", "خلط الأسماء")),
              "the draw button's press action runs")
        rows = reader.wait_for(lambda: record_rows(program.folder) or None, 20)
        if not check(rows is not None and len(rows) == 1, "the draw leaves one row"):
            return
        row = rows[0]
        k = check_row(row, shown, witness, list_sha)
        winner = NAMES[len(NAMES) * k >> 53]
        check(row["result"] == winner, "the winner %r follows from k" % winner)
        check_next_line(app, shown)
    finally:
        program.close()


def number_program():
    program = screen.Program("number", None, ["--witnessed"])
    try:
        app = reader.application(program.process.pid)
        win = reader.window(app) if app else None
        if not check(win is not None, "number --witnessed shows its window on the bus"):
            return
        shown = reader.wait_for(lambda: shown_line(win), 10)
        if not check(shown is not None and shown["commitment"] is not None,
                     "the witnessed line is read through the bus"):
            return
        check(reader.set_text(reader.find(win, "text", "أدخل الحد الأقصى"), "9"),
              "the maximum is typed through the bus")
        witness = "42"
        check(reader.set_text(reader.find(win, "text", BOX_NAME), witness),
              "the hall's value is typed through the bus")
        check(reader.press(reader.find(win, "push button", "اختر")),
              "the choose button's press action runs")
        rows = reader.wait_for(lambda: record_rows(program.folder) or None, 20)
        if not check(rows is not None and len(rows) == 1, "the draw leaves one row"):
            return
        row = rows[0]
        k = check_row(row, shown, witness, "9")
        check(row["result"] == str((9 * k >> 53) + 1), "the number follows from k")
        check_next_line(app, shown)
    finally:
        program.close()


def main():
    if not os.environ.get("DISPLAY"):
        print("SKIP: these tests run the programs on an X display; DISPLAY is unset.")
        return reader.SKIP
    if not reader.connect():
        print("SKIP: no accessibility bus (DRAW_ACCESSIBILITY_BUS is unset); ./test starts one.")
        return reader.SKIP
    screen.PROGRAM_DIR = sys.argv[1] if len(sys.argv) > 1 else ""
    names_program()
    number_program()
    print("%d failed" % len(screen.failures))
    return 1 if screen.failures else 0


if __name__ == "__main__":
    sys.exit(main())
