/*
 * Delegates to the shared failure reporter; being noexcept, anything that escapes it terminates
 * the program.
 */
#include "toolkit/handler_call.h"

#include "values/failure_report.h"

namespace toolkit {

void callHandler(const char *event, const std::function<void()> &handler) noexcept
{
    values::runReportingFailure(event, handler, "handler");
}

} // namespace toolkit
