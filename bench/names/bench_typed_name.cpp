// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// A name typed into the names program's main window over ten million names
// in UTF-8, just after another program has changed the file: the longest
// time the window's thread stands still, from the Enter until the name is in
// the file, against the same with the file as the program left it, in turns.
#include "bench/names/names_window_bench.h"
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    values::StdRandomSource random;
    benchsupport::NamesWindowBench bench(
        app,
        benchsupport::numberedNamesFile(benchsupport::TypingOverNames, names::TextEncoding::Utf8),
        random);
    if (!bench.isValid()) {
        return 1;
    }
    names::MainWindow &form = bench.openEntry();
    QList<double> changed;
    QList<double> unchanged;
    for (int round = 0; round < benchsupport::TypingRounds; ++round) {
        QFile outside(bench.namesFile());
        if (!outside.open(QIODevice::Append) ||
            outside.write(QStringLiteral("من خارج البرنامج %1\r\n").arg(round).toUtf8()) < 0) {
            return 1;
        }
        outside.close();
        changed.append(benchsupport::longestStall(form, bench.namesFile(),
                                                  QStringLiteral("بعد تغيير %1").arg(round)));
        unchanged.append(benchsupport::longestStall(form, bench.namesFile(),
                                                    QStringLiteral("اسم %1").arg(round)));
        if (changed.last() < 0 || unchanged.last() < 0) {
            std::printf("a typed name did not reach the file\n");
            std::_Exit(1);
        }
    }
    const bool ok = benchsupport::reportWithin(
        "longest stall, a name typed after an outside change, 10000000 names",
        *std::max_element(changed.cbegin(), changed.cend()), "the same with the file unchanged",
        *std::max_element(unchanged.cbegin(), unchanged.cend()), "ms", 50);
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1); // as the program ends: without tearing the windows down
}
