#include "toolkit/handler_call.h"

#include "values/failure_report.h"

#include <QByteArray>

namespace toolkit {

void callHandler(const char *event, const std::function<void()> &handler) noexcept
{
    QByteArray what(event);
    what += " handler";
    values::runReportingFailure(what.constData(), handler);
}

} // namespace toolkit
