// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_HANDLER_CALL_H
#define TOOLKIT_HANDLER_CALL_H

#include <functional>

namespace toolkit {

// Runs an event handler where the toolkit dispatches it (a click, a tick, a
// key), under the programs' one error policy (values::runReportingFailure):
// an exception must never travel on into the toolkit, which cannot carry it
// and would end the program. `event` names what was being handled.
void callHandler(const char *event, const std::function<void()> &handler) noexcept;

} // namespace toolkit

#endif
