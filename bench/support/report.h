// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef BENCH_SUPPORT_REPORT_H
#define BENCH_SUPPORT_REPORT_H

#include <QElapsedTimer>
#include <QString>

namespace benchsupport {

// Prints one figure as a ratio against its baseline and says whether the
// ratio keeps to its limit; returns false when it does not.
bool reportRatio(const QString &figure, double value, const QString &baselineName, double baseline,
                 const QString &unit, double limit);

// For limits that are an amount above the baseline (peak memory, say).
bool reportAbove(const QString &figure, double value, const QString &baselineName, double baseline,
                 const QString &unit, double limitAbove);

// A figure with no limit of its own, printed as a ratio for comparison.
void reportReference(const QString &figure, double value, const QString &baselineName,
                     double baseline, const QString &unit);

// A figure with a limit of its own in its unit, printed as a ratio against its baseline too.
bool reportWithin(const QString &figure, double value, const QString &baselineName, double baseline,
                  const QString &unit, double limit);

// A figure timed in rounds against its baseline, the two in turns within
// each round (values and baseline hold the runs in the order they ran, as
// many of each): each round's ratio is that of its medians. Prints the
// medians of all the runs, the middle of the rounds' ratios and the least and
// greatest of them; the limit holds for the middle one.
bool reportRounds(const QString &figure, const QList<double> &values, const QString &baselineName,
                  const QList<double> &baseline, int rounds, const QString &unit, double limit);

double median(QList<double> values);

// The time on the clock since it started, in milliseconds.
double msSince(const QElapsedTimer &clock);

} // namespace benchsupport

#endif
