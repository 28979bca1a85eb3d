#include "tests/support/numbered_names.h"

namespace testsupport {

values::PackedTexts numberedNames(int count)
{
    values::PackedTexts packed;
    for (int i = 0; i < count; ++i) {
        packed.append(QStringLiteral("اسم %1").arg(i));
    }
    return packed;
}

} // namespace testsupport
