// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/failure_report.h"

#include <QtGlobal>

#include <exception>

namespace values {

// Runs a job and turns whatever it throws into one warning line and a false result, so that no
// exception reaches the caller.
bool runReportingFailure(const char *what, const std::function<void()> &job,
                         const char *kind) noexcept
{
    // Without a kind, the space before it goes too: "Click stopped: ...".
    const char *space = kind ? " " : "";
    kind = kind ? kind : "";
    try {
        job();
        return true;
    } catch (const std::exception &error) {
        qWarning("%s%s%s stopped: %s", what, space, kind, error.what());
    } catch (...) {
        qWarning("%s%s%s stopped: unknown error", what, space, kind);
    }
    return false;
}

} // namespace values
