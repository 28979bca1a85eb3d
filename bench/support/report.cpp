// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "bench/support/report.h"

#include <QList>

#include <algorithm>
#include <cstdio>

namespace benchsupport {

// Turns measured figures into one printed line per call and, where a limit is given, into a
// verdict that callers can use for their exit status. The functions differ in what the limit
// bounds: a ratio to the baseline, an amount above it, the value itself, or the middle of several
// rounds' ratios. Where the baseline is not above zero, the ratio is shown as 0 instead of being
// divided. Output is flushed at once, so lines appear as the measurements finish.
bool reportRatio(const QString &figure, double value, const QString &baselineName, double baseline,
                 const QString &unit, double limit)
{
    const double ratio = baseline > 0 ? value / baseline : 0;
    // A ratio of 0 for want of a baseline would pass the limit, so the baseline is tested again.
    const bool ok = baseline > 0 && ratio <= limit;
    std::printf("%-58s %10.3f %-3s = %6.3f x %s (%.3f %s); limit %.2f x: %s\n", qPrintable(figure),
                value, qPrintable(unit), ratio, qPrintable(baselineName), baseline,
                qPrintable(unit), limit, ok ? "ok" : "OVER");
    std::fflush(stdout);
    return ok;
}

bool reportAbove(const QString &figure, double value, const QString &baselineName, double baseline,
                 const QString &unit, double limitAbove)
{
    const double above = value - baseline;
    // The difference decides, not the ratio: 180 against 150 with a limit of 40 is 30 above and
    // passes.
    const bool ok = above <= limitAbove;
    std::printf("%-58s %10.3f %-3s = %6.3f x %s (%.3f %s), %+.1f %s; limit +%.0f %s: %s\n",
                qPrintable(figure), value, qPrintable(unit), baseline > 0 ? value / baseline : 0,
                qPrintable(baselineName), baseline, qPrintable(unit), above, qPrintable(unit),
                limitAbove, qPrintable(unit), ok ? "ok" : "OVER");
    std::fflush(stdout);
    return ok;
}

void reportReference(const QString &figure, double value, const QString &baselineName,
                     double baseline, const QString &unit)
{
    std::printf("%-58s %10.3f %-3s = %6.3f x %s (%.3f %s); for reference\n", qPrintable(figure),
                value, qPrintable(unit), baseline > 0 ? value / baseline : 0,
                qPrintable(baselineName), baseline, qPrintable(unit));
    std::fflush(stdout);
}

bool reportWithin(const QString &figure, double value, const QString &baselineName, double baseline,
                  const QString &unit, double limit)
{
    const bool ok = value <= limit;
    std::printf("%-58s %10.3f %-3s = %6.3f x %s (%.3f %s); limit %.0f %s: %s\n", qPrintable(figure),
                value, qPrintable(unit), baseline > 0 ? value / baseline : 0,
                qPrintable(baselineName), baseline, qPrintable(unit), limit, qPrintable(unit),
                ok ? "ok" : "OVER");
    std::fflush(stdout);
    return ok;
}

bool reportRounds(const QString &figure, const QList<double> &values, const QString &baselineName,
                  const QList<double> &baseline, int rounds, const QString &unit, double limit)
{
    // Runs per round: 21 values in 7 rounds give 3. It is 0 when there are fewer values than
    // rounds.
    const qsizetype each = rounds > 0 ? values.size() / rounds : 0;
    // Testing for 0 first also keeps the remainder from dividing by zero rounds.
    if (each == 0 || values.size() != baseline.size() || values.size() % rounds != 0) {
        std::printf("%-58s not measured in %d rounds\n", qPrintable(figure), rounds);
        std::fflush(stdout);
        return false;
    }
    QList<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        // With 3 runs a round, round 2 takes runs 6 to 8 of both lists, which were timed close
        // together.
        const double base = median(baseline.mid(round * each, each));
        ratios.append(base > 0 ? median(values.mid(round * each, each)) / base : 0);
    }
    std::sort(ratios.begin(), ratios.end());
    const double middle = median(ratios);
    const bool ok = middle > 0 && middle <= limit;
    // The ratio printed is the middle of the rounds' ratios, so it can differ from the quotient of
    // the two medians beside it.
    std::printf("%-58s %10.3f %-3s = %6.3f x %s (%.3f %s); %d rounds min %.3f / median %.3f / "
                "max %.3f x; limit %.2f x: %s\n",
                qPrintable(figure), median(values), qPrintable(unit), middle,
                qPrintable(baselineName), median(baseline), qPrintable(unit), rounds,
                ratios.first(), middle, ratios.last(), limit, ok ? "ok" : "OVER");
    std::fflush(stdout);
    return ok;
}

// Sorts its own copy, so the caller's list keeps the run order that reportRounds slices by.
double median(QList<double> values)
{
    if (values.isEmpty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    // An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace benchsupport
