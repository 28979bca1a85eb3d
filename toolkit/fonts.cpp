// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/fonts.h"

namespace toolkit {

QStringList familiesFor(const QString &face)
{
    // Latin-first faces stand where the original face is metric-compatible
    // with a Liberation one; the Arabic face then supplies the Arabic letters.
    if (face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) {
        return {"Liberation Sans", "Noto Sans Arabic", "DejaVu Sans"};
    }
    if (face.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) {
        return {"Liberation Serif", "Amiri", "DejaVu Serif"};
    }
    if (face.compare(QLatin1String("Traditional Arabic"), Qt::CaseInsensitive) == 0) {
        return {"Amiri", "Noto Naskh Arabic", "Liberation Serif", "DejaVu Serif"};
    }
    // "MS Sans Serif", "Arabic Transparent" and anything unknown: a sans face.
    return {"Noto Sans Arabic", "Liberation Sans", "DejaVu Sans"};
}

QFont makeFont(const QString &face, double points, bool bold)
{
    QFont font;
    font.setFamilies(familiesFor(face));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace toolkit
