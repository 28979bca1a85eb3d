#ifndef NAMES_IGNORE_ERRORS_H
#define NAMES_IGNORE_ERRORS_H

#include <functional>
#include <initializer_list>

namespace names {

// Runs the steps of a handler that goes on whatever fails: each step runs on its own, and
// one that throws (a control that is gone, a value that does not fit) is dropped without a
// word, the next step running as if it had not been there.
void runIgnoringErrors(std::initializer_list<std::function<void()>> steps);

} // namespace names

#endif
