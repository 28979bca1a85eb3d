#ifndef COMMON_FONTS_H
#define COMMON_FONTS_H

#include <QFont>
#include <QString>
#include <QStringList>

namespace common {

// The windows name the faces of the classic Arabic desktop. None of them is
// installed here, so each maps to installed faces that have Arabic letters,
// in the order in which the font machinery is to try them.
QStringList familiesFor(const QString &face);

QFont makeFont(const QString &face, double points, bool bold);

} // namespace common

#endif
