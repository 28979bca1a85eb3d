// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/handler_call.h"

#include "values/failure_report.h"

namespace toolkit {

void callHandler(const char *event, const std::function<void()> &handler) noexcept
{
    values::runReportingFailure(event, handler, "handler");
}

} // namespace toolkit
