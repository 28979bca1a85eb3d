// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_FAILURE_REPORT_H
#define VALUES_FAILURE_REPORT_H

#include <functional>

namespace values {

// The one error policy of the programs, for what nothing below could check
// for: a job that throws stops there, the rest of it is dropped, one line
// naming `what` and the reason goes to standard error, and the program goes
// on. The toolkit runs every handler through it where it dispatches it; the
// worker threads (the record's writer, the sound thread, the names file's
// read) run each of their jobs through it. `kind`, when given, follows
// `what` in that line ("Click handler"). False when the job failed.
bool runReportingFailure(const char *what, const std::function<void()> &job,
                         const char *kind = nullptr) noexcept;

} // namespace values

#endif
