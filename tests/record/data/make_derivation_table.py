#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""Writes derivation_table.csv: the deciding value of draws, worked out with
Python's own hashlib and integers, independently of the programs. Run once;
the table is kept beside this script and read by tst_draw_seed."""
import csv
import hashlib
import math
import sys

rows = []
# Seeds of every kind of byte: all zero, all 0xff, counting, and hashes of words.
seeds = [bytes(32), bytes([0xFF] * 32), bytes(range(32))]
seeds += [hashlib.sha256(w.encode()).digest() for w in ["a", "b", "draw", "سارة", "2026"]]
counts = [1, 2, 3, 7, 100, 32767, 1000003, 2**31, 2**40 + 1]
maxima = [1.0, 7.0, 5.5, -5.0, 100000000.0, 1e20, 0.0]
for i, seed in enumerate(seeds):
    digest = hashlib.sha256(seed).digest()
    k = int.from_bytes(digest[:8], "big") >> 11
    r = k / 2**53  # exact: k has 53 bits
    count = counts[i % len(counts)]
    maximum = maxima[i % len(maxima)]
    index = (count * k) >> 53
    number = math.trunc(maximum * r + 1.0)
    rows.append([seed.hex(), str(k), repr(r), str(count), str(index), repr(maximum), str(number)])

public = []
for text, sequence in [("lottery 2026-12-18: 04 11 23 35 41 47", 1),
                       ("lottery 2026-12-18: 04 11 23 35 41 47", 2),
                       ("سحب اليانصيب ١٢٣", 1), ("", 10)]:
    seed = hashlib.sha256(text.encode() + b"\n" + str(sequence).encode()).digest()
    public.append([text, str(sequence), seed.hex()])

names = ["سارة", "Omar, \"the\" first", "", "ليلى"]
fingerprint = hashlib.sha256("".join(n + "\n" for n in names).encode()).hexdigest()

out = csv.writer(sys.stdout, lineterminator="\n")
out.writerow(["seed", "k", "r", "count", "index", "maximum", "number"])
out.writerows(rows)
out.writerow([])
out.writerow(["public_seed", "sequence", "seed"])
out.writerows(public)
out.writerow([])
out.writerow(["names", "list_sha256"])
out.writerow(["|".join(names), fingerprint])
