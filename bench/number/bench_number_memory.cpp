// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Peak memory of the number program through a whole draw, against a bare Qt
// window of the same build, measured in the same run.
#include "bench/support/report.h"
#include "bench/support/startup.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = 5;
    const auto bare = benchsupport::measureBareWindow(runs);
    const auto draw =
        benchsupport::measureStartup(benchsupport::benchExecutable("probe_number_draw"), {}, runs);
    std::printf("number: start to the end of a whole draw %.1f ms (%d runs, %d failed)\n",
                draw.medianMs, runs, draw.failedRuns);
    const bool ok = benchsupport::reportRatio("peak memory through a whole draw", draw.peakRssMb,
                                              "bare Qt window", bare.peakRssMb, "MB", 1.2);
    return ok && draw.failedRuns == 0 && bare.failedRuns == 0 ? 0 : 1;
}
