// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/numbered_names.h"

#include <QStringList>

namespace testsupport {

// Makes names for filling lists, the same on every run: one kind told apart by a counter, the
// other built up from a fixed cycle of words.
values::PackedTexts numberedNames(int count)
{
    values::PackedTexts packed;
    for (int i = 0; i < count; ++i) {
        packed.append(QStringLiteral("اسم %1").arg(i));
    }
    return packed;
}

QString fullArabicName(int length)
{
    const QStringList words{"عبد",   "الرحمن", "بن",     "محمد", "بن",  "إبراهيم", "آل",
                            "الشيخ", "عبد",    "العزيز", "بن",   "فهد", "الدوسري", "القحطاني"};
    QString name;
    // Spaces count too: for length 5, the first word's 3 letters fall short, and a space and the
    // next 6 make 10.
    for (qsizetype i = 0; name.size() < length; ++i) {
        if (!name.isEmpty()) {
            name += u' ';
        }
        name += words.at(i % words.size());
    }
    return name;
}

} // namespace testsupport
