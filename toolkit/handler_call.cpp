#include "toolkit/handler_call.h"

#include <QtGlobal>

#include <exception>

namespace toolkit {

void callHandler(const char *event, const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (const std::exception &error) {
        qWarning("%s handler stopped: %s", event, error.what());
    } catch (...) {
        qWarning("%s handler stopped: unknown error", event);
    }
}

} // namespace toolkit
