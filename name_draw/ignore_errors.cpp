#include "name_draw/ignore_errors.h"

#include <exception>

namespace name_draw {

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

} // namespace name_draw
