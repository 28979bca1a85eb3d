#include "names/ignore_errors.h"

#include <exception>

namespace names {

void runIgnoringErrors(std::initializer_list<std::function<void()>> steps)
{
    for (const std::function<void()> &step : steps) {
        try {
            step();
        } catch (const std::exception &) {
            // Dropped on purpose: the show must go on.
        }
    }
}

} // namespace names
