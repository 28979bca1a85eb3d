#include "tests/number/number_window_parts.h"

#include <utility>

namespace testsupport {

NumberWindowParts::NumberWindowParts(QList<double> randoms) : random(std::move(randoms)) {}

number::NumberWindowServices NumberWindowParts::services(number::EventPump pump)
{
    return {random, messages, seeds, recorder, std::move(pump), witnessed};
}

} // namespace testsupport
