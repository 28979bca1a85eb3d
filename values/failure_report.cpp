#include "values/failure_report.h"

#include <QtGlobal>

#include <exception>

namespace values {

bool runReportingFailure(const char *what, const std::function<void()> &job) noexcept
{
    try {
        job();
        return true;
    } catch (const std::exception &error) {
        qWarning("%s stopped: %s", what, error.what());
    } catch (...) {
        qWarning("%s stopped: unknown error", what);
    }
    return false;
}

} // namespace values
