// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Feeds any text to the leading-number parse: it must return a finite value,
// never crash, and agree with itself when the text is read again.
#include "values/values.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const double value = values::leadingNumber(text);
    if (!std::isfinite(value)) {
        std::abort();
    }
    // What follows the number must not change it.
    if (values::leadingNumber(text + QStringLiteral("x")) != value) {
        std::abort();
    }
    // The shown text of a drawn number never fails either.
    const double drawn = values::truncValue(value * 0.5 + 1);
    (void)values::numberText(drawn);
    return 0;
}
