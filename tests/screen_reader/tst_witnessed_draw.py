# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""A witnessed draw as the hall sees it: both programs started with
--witnessed on the display with the accessibility bus; the line on the screen
read through the bus (a reader reaches it with the keyboard and reads its
digits), the hall's value typed through it, the draw pressed, and the rows
that the draw leaves recomputed here from the shown digits, the value as it
is heard and the list, with nothing of the programs' own code: the
commitment's row with the number the line showed, the draw's row repeating
it, and the record's head on the line after the draw. Exits 77 (skipped)
without the bus that ./test starts."""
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
    """The draw's number, the list's digits (names), the commitment's 16
    digits and, after a draw, the hall's value and the record's head, as the
    line shows them; None until the record has given the draw its number."""
    line = reader.find_by_description(win, "label", LINE_NAME)
    if line is None:
        return None
    text = reader.name(line)
    draw = re.match(r"السحب (\d+) ", text)
    if draw is None:
        return None
    listed = re.search(r"القائمة ([0-9a-f]{16})", text)
    commitment = re.search(r"الالتزام ((?:[0-9a-f]{4} ){3}[0-9a-f]{4})", text)
    value = re.search(r"قيمة القاعة للسحب (\d+): (.*) — ", text)
    head = re.search(r"رأس السجل: السحب (\d+)، ([0-9a-f]{16})", text)
    return {"text": text, "draw": int(draw.group(1)), "states": reader.states(line),
            "list": listed.group(1) if listed else None,
            "commitment": commitment.group(1).replace(" ", "") if commitment else None,
            "value": (int(value.group(1)), value.group(2)) if value else None,
            "head": (int(head.group(1)), head.group(2)) if head else None}


def record_rows(folder):
    path = os.path.join(folder, "draws.csv")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f))
    # A numbered row's fields lose the apostrophe that keeps a spreadsheet
    # from reading them as formulas.
    return [{k: v[1:] if v.startswith("'") else v for k, v in row.items()} for row in rows]


def rows_at_least(folder, count):
    rows = record_rows(folder)
    return rows if len(rows) >= count else None


def check_commitment(rows, shown):
    """The line's number and commitment are the record's."""
    check(rows[0]["kind"] == "commitment" and rows[0]["draw"] == str(shown["draw"]),
          "the record's commitment row has the number the line shows")
    check(rows[0]["commitment"].startswith(shown["commitment"]),
          "the commitment row holds the commitment the line shows")
    check("focusable" in shown["states"], "a reader can reach the line with the keyboard")


def check_row(row, shown, witness, binding):
    """The row follows from what the hall saw and gave."""
    secret = row["secret"]
    check(row["commitment"].startswith(shown["commitment"]),
          "the row's commitment begins with the 16 digits on the screen")
    check(sha256_hex(bytes.fromhex(secret)) == row["commitment"],
          "SHA-256 of the revealed secret is the commitment")
    check(row["witness"] == witness, "the row holds the hall's value as heard")
    check(row["draw"] == str(shown["draw"]), "the row has the draw's number on the screen")
    seed = sha256_hex(("%s\n%s\n%s\n%s" % (secret, witness, binding, shown["draw"])).encode())
    check(row["seed"] == seed, "the seed is SHA-256 of secret, value, %r and draw" % binding[:16])
    k = int.from_bytes(hashlib.sha256(bytes.fromhex(seed)).digest()[:8], "big") >> 11
    check(row["k"] == str(k), "k follows from the seed")
    return k


def check_next_line(app, shown, rows, witness):
    """After the draw, the line shows the next draw's number and a new
    commitment, the value as it was hashed and the record's head: the draw's
    row, whose hash the next commitment's row chains to."""
    def changed():
        now = shown_line(reader.window(app))
        return now if now and now["commitment"] != shown["commitment"] and now["head"] else None

    again = reader.wait_for(changed, 10)
    if not check(again is not None, "after the draw the line shows a new commitment and the head"):
        return
    check(again["draw"] == shown["draw"] + 1, "the next draw has the next number")
    check(again["value"] == (shown["draw"], witness), "the line shows the value as it was hashed")
    check(again["head"] == (shown["draw"], rows[2]["previous"][:16]),
          "the line shows the record's head after the draw: %r" % (again["head"],))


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
        check_commitment(record_rows(program.folder), shown)
        box = reader.find(win, "text", BOX_NAME)
        check(box is not None and reader.set_text(box, "٤٧١١  0815 "),
              "the hall's value is typed through the bus")
        check(reader.press(reader.find(win, "push button", "خلط الأسماء")),
              "the draw button's press action runs")
        rows = reader.wait_for(lambda: rows_at_least(program.folder, 3), 20)
        if not check(rows is not None, "the draw leaves its row, and the next commitment's"):
            return
        witness = "4711 0815"
        row = rows[1]
        k = check_row(row, shown, witness, list_sha)
        winner = NAMES[len(NAMES) * k >> 53]
        check(row["result"] == winner, "the winner %r follows from k" % winner)
        check_next_line(app, shown, rows, witness)
    finally:
        program.close()


def number_program():
    program = screen.Program("number", None, ["--witnessed"])
    try:
        app = reader.application(program.process.pid)
        win = reader.window(app) if app else None
        if not check(win is not None, "number --witnessed shows its window on the bus"):
            return
        # The maximum comes first: "اختر" puts the line up for it, and
        # draws nothing yet.
        check(reader.set_text(reader.find(win, "text", "أدخل الحد الأقصى"), "9"),
              "the maximum is typed through the bus")
        choose = reader.find(win, "push button", "اختر")
        check(reader.press(choose), "the choose button's press action runs")
        shown = reader.wait_for(lambda: shown_line(win), 10)
        if not check(shown is not None and shown["commitment"] is not None,
                     "the witnessed line is read through the bus"):
            return
        check("الحد الأقصى 9" in shown["text"], "the line shows the maximum")
        check_commitment(record_rows(program.folder), shown)
        witness = "42"
        check(reader.set_text(reader.find(win, "text", BOX_NAME), witness),
              "the hall's value is typed through the bus")
        check(reader.press(choose), "the choose button's press action runs")
        rows = reader.wait_for(lambda: rows_at_least(program.folder, 3), 20)
        if not check(rows is not None, "the draw leaves its row, and the next commitment's"):
            return
        row = rows[1]
        k = check_row(row, shown, witness, "9")
        check(row["result"] == str((9 * k >> 53) + 1), "the number follows from k")
        check_next_line(app, shown, rows, witness)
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
