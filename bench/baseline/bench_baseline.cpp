// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Measures the baseline that the programs' start-up figures are compared
// against: the bare window, twice, so that its own spread shows.
#include "bench/support/report.h"
#include "bench/support/startup.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = 15;
    const auto first = benchsupport::measureBareWindow(runs);
    const auto second = benchsupport::measureBareWindow(runs);
    std::printf("bare Qt window: start to first paint %.1f ms, peak memory %.1f MB (%d runs)\n",
                first.medianMs, first.peakRssMb, runs);
    const bool ok =
        benchsupport::reportRatio("bare window again (run-to-run spread)", second.medianMs,
                                  "first measurement", first.medianMs, "ms", 1.3);
    return ok && first.failedRuns == 0 ? 0 : 1;
}
