// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// A name typed into the names program's main window over ten million names
// in UTF-8 on a witnessed evening, where the line shows the list's
// fingerprint and each draw is bound to it: the longest time the window's
// thread stands still, from the Enter until the name is in the file, against
// the fingerprint of the whole list taken at once in the same run.
#include "bench/names/names_window_bench.h"
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
#include "record/draw_record.h"
#include "toolkit/list/list_model.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    values::StdRandomSource random;
    record::WitnessedSeedSource seeds;
    benchsupport::NamesWindowBench bench(
        app,
        benchsupport::numberedNamesFile(benchsupport::TypingOverNames, names::TextEncoding::Utf8),
        random, &seeds);
    if (!bench.isValid()) {
        return 1;
    }
    names::MainWindow &form = bench.openEntry();
    QList<double> typed;
    QList<double> whole;
    for (int round = 0; round < benchsupport::TypingRounds; ++round) {
        typed.append(benchsupport::longestStall(form, bench.namesFile(),
                                                QStringLiteral("اسم بشاهد %1").arg(round)));
        if (typed.last() < 0) {
            std::printf("a typed name did not reach the file\n");
            std::_Exit(1);
        }
        QElapsedTimer clock;
        clock.start();
        const QString fingerprint =
            record::listFingerprint(form.namesList.model()->items(), form.namesList.count());
        whole.append(benchsupport::msSince(clock));
        if (fingerprint.isEmpty()) {
            std::_Exit(1);
        }
    }
    const bool ok = benchsupport::reportWithin(
        "longest stall, a name typed on a witnessed evening, 10000000 names",
        *std::max_element(typed.cbegin(), typed.cend()),
        "the whole list's fingerprint taken at once", benchsupport::median(whole), "ms", 50);
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1); // as the program ends: without tearing the windows down
}
