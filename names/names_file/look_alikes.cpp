// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/look_alikes.h"

#include "values/shown_name.h"

#include <QHash>

namespace names {

QList<std::pair<QString, QString>> findLookAlikes(const values::PackedTexts &names, int most)
{
    // Only a name with marks can pass for another; the first with each look.
    QHash<QString, QString> marked;
    QList<std::pair<QString, QString>> found;
    // Only the few names that may hold a mark are decoded to be looked at.
    for (const qsizetype i : names.mayHold(values::mayBeginHiddenMark)) {
        const QString name = names.at(i);
        if (!values::hasHiddenMarks(name)) {
            continue;
        }
        const QString key = values::lookAlikeKey(name);
        const auto earlier = marked.constFind(key);
        if (earlier == marked.cend()) {
            marked.insert(key, name);
        } else if (*earlier != name && found.size() < most) {
            found.append({name, *earlier});
        }
    }
    if (marked.isEmpty()) {
        return found;
    }
    for (qsizetype i = 0; i < names.count() && found.size() < most; ++i) {
        const QString name = names.at(i);
        if (values::hasHiddenMarks(name)) {
            continue;
        }
        const auto alike = marked.constFind(name);
        if (alike != marked.cend()) {
            found.append({*alike, name});
        }
    }
    return found;
}

} // namespace names
