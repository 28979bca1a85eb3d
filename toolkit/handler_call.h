#ifndef TOOLKIT_HANDLER_CALL_H
#define TOOLKIT_HANDLER_CALL_H

#include <functional>

namespace toolkit {

// Runs an event handler where the toolkit dispatches it (a click, a tick, a
// key). An exception must never travel on into the toolkit, which cannot
// carry it and would end the program: the rest of the failing handler is
// dropped, the reason goes to standard error, and the show goes on.
// `event` names what was being handled, for that line.
void callHandler(const char *event, const std::function<void()> &handler) noexcept;

} // namespace toolkit

#endif
