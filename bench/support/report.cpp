// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "bench/support/report.h"

#include <QList>

#include <algorithm>
#include <cstdio>

namespace benchsupport {

bool reportRatio(const QString &figure, double value, const QString &baselineName, double baseline,
                 const QString &unit, double limit)
{
    const double ratio = baseline > 0 ? value / baseline : 0;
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

double median(QList<double> values)
{
    if (values.isEmpty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace benchsupport
