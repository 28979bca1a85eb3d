// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/start_notice.h"

#include "names/names_file/list_counts.h"
#include "names/names_file/look_alikes.h"
#include "values/shown_name.h"

#include <QStringList>

namespace names {

namespace {

// Builds the notice from up to three paragraphs, in fixed order: empty entries, repeated names,
// look-alikes. Each is added only when its own finding is there, and the texts below are templates
// filled in at that point.
const QString EmptyEntries =
    QStringLiteral("في قائمة الأسماء مدخلات فارغة عددها %1، ويدخل كل منها السحب كأي اسم.");
const QString RepeatedNames = QStringLiteral(
    "في قائمة الأسماء أسماء مذكورة أكثر من مرة عددها %1، ويدخل كل منها السحب مرة عن كل سطر "
    "هو فيه:\n%2");
const QString LookAlikes = QStringLiteral(
    "في قائمة الأسماء أسماء تبدو كغيرها ولا يفرق بينها إلا علامات لا تُرى. تظهر هذه العلامات في "
    "القائمة هكذا: ◌\n%1");

} // namespace

QString startNotice(const values::PackedTexts &names)
{
    QStringList paragraphs;
    const ListCounts counts = countEmptyAndRepeated(names);
    if (counts.emptyEntries > 0) {
        paragraphs.append(EmptyEntries.arg(counts.emptyEntries));
    }
    if (counts.repeatedNames > 0) {
        QStringList shown;
        for (const QString &name : counts.someRepeated) {
            shown.append(values::shownText(name));
        }
        // The count covers all the repeated names, the list perhaps only some: with 12 counted and
        // 10 listed, an ellipsis line follows the tenth.
        if (counts.repeatedNames > counts.someRepeated.size()) {
            shown.append(QStringLiteral("…"));
        }
        // Both values go in through one call, so a "%1" or "%2" inside a name stays as it is.
        paragraphs.append(
            RepeatedNames.arg(QString::number(counts.repeatedNames), shown.join(u'\n')));
    }
    QStringList pairs;
    for (const auto &[marked, plain] : findLookAlikes(names)) {
        pairs.append(values::shownName(marked) + QStringLiteral(" — ") + values::shownName(plain));
    }
    if (!pairs.isEmpty()) {
        paragraphs.append(LookAlikes.arg(pairs.join(u'\n')));
    }
    // With no paragraphs the join gives an empty text, which means there is nothing to tell.
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace names
