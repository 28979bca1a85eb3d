#include "record/draw_verify.h"

#include "values/shown_name.h"

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "values/values.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <cstdio>

namespace record {

namespace {

enum class Verdict { Holds, Wrong, Malformed };
enum class ListState { NotNames, Unchanged, Changed, NoNamesFile };

struct RowCheck
{
    Verdict verdict = Verdict::Holds;
    ListState list = ListState::NotNames;
    QString arabic;
    QString english;
};

RowCheck malformed(const QString &arabic, const QString &english)
{
    return {Verdict::Malformed, ListState::NotNames, arabic, english};
}

RowCheck wrong(const QString &arabic, const QString &english)
{
    return {Verdict::Wrong, ListState::NotNames, arabic, english};
}

bool isLowerHex(const QString &text, qsizetype length)
{
    if (text.size() != length) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}

// Plain decimal digits only: no sign, blanks or digit groups, as the programs write them.
std::optional<quint64> wholeNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 20) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

class Checker
{
public:
    Checker(const QString &program, const values::PackedTexts *names)
        : m_program(program), m_names(names)
    {
    }

    RowCheck check(const DrawRow &row)
    {
        if (!QDateTime::fromString(row.time, Qt::ISODateWithMs).isValid()) {
            return malformed(QStringLiteral("وقت السحب غير مقروء"),
                             QStringLiteral("the time cannot be read"));
        }
        if (!isLowerHex(row.seed, 2 * DrawSeedBytes)) {
            return malformed(QStringLiteral("البذرة ليست 64 رقمًا ست عشريًا"),
                             QStringLiteral("the seed is not 64 hex digits"));
        }
        const std::optional<quint64> k = wholeNumber(row.k);
        if (!k) {
            return malformed(QStringLiteral("القيمة k ليست عددًا صحيحًا"),
                             QStringLiteral("k is not a whole number"));
        }
        const QByteArray seed = QByteArray::fromHex(row.seed.toLatin1());
        if (!row.sequence.isEmpty()) {
            const std::optional<quint64> sequence = wholeNumber(row.sequence);
            if (!sequence || *sequence == 0) {
                return malformed(QStringLiteral("رقم السحب في التسلسل غير مقروء"),
                                 QStringLiteral("the sequence number cannot be read"));
            }
            if (publicDrawSeed(row.publicSeed, *sequence) != seed) {
                return wrong(QStringLiteral("البذرة لا تنتج عن البذرة العلنية ورقم التسلسل"),
                             QStringLiteral("the seed does not follow from the public seed and "
                                            "the sequence number"));
            }
        } else if (!row.publicSeed.isEmpty()) {
            return malformed(QStringLiteral("بذرة علنية بلا رقم تسلسل"),
                             QStringLiteral("a public seed without a sequence number"));
        }
        if (decidingValue(seed) != *k) {
            return wrong(QStringLiteral("القيمة k لا تنتج عن البذرة"),
                         QStringLiteral("k does not follow from the seed"));
        }
        return m_program == QLatin1String("names") ? checkNames(row, *k) : checkNumber(row, *k);
    }

private:
    RowCheck checkNames(const DrawRow &row, quint64 k)
    {
        const std::optional<quint64> entries = wholeNumber(row.entries);
        const std::optional<quint64> position = wholeNumber(row.position);
        if (!entries || *entries == 0 || !position || !isLowerHex(row.listSha256, 64) ||
            !row.maximumText.isEmpty() || !row.maximum.isEmpty()) {
            return malformed(
                QStringLiteral("حقول سحب الأسماء ناقصة أو غير مقروءة"),
                QStringLiteral("the fields of a names draw are missing or unreadable"));
        }
        const quint64 drawn = winnerIndex(*entries, k) + 1;
        if (*position != drawn) {
            return wrong(
                QStringLiteral("الترتيب %1 لا ينتج عن البذرة، بل %2").arg(*position).arg(drawn),
                QStringLiteral("position %1 does not follow from the seed, which gives %2")
                    .arg(*position)
                    .arg(drawn));
        }
        RowCheck result;
        const QString drawnArabic = QStringLiteral("الترتيب %1 من %2").arg(*position).arg(*entries);
        const QString drawnEnglish =
            QStringLiteral("position %1 of %2").arg(*position).arg(*entries);
        if (!m_names) {
            result.list = ListState::NoNamesFile;
        } else if (quint64(m_names->count()) < *entries ||
                   fingerprint(qsizetype(*entries)) != row.listSha256) {
            result.list = ListState::Changed;
        } else if (m_names->at(qsizetype(*position - 1)) != row.result) {
            return wrong(
                QStringLiteral("الاسم المسجَّل ليس الاسم الذي في الترتيب %1").arg(*position),
                QStringLiteral("the recorded name is not the name at position %1").arg(*position));
        } else {
            result.list = ListState::Unchanged;
        }
        // The name as it would look on a screen that shows its hidden marks, and
        // kept in an isolate, so that it cannot reorder the words around it.
        const QString name = values::shownName(row.result);
        result.arabic = QStringLiteral("النتيجة تنتج عن البذرة (%1: %2)").arg(drawnArabic, name);
        result.english =
            QStringLiteral("the result follows from the seed (%1: %2)").arg(drawnEnglish, name);
        switch (result.list) {
        case ListState::Unchanged:
            result.arabic += QStringLiteral("؛ والقائمة كما كانت");
            result.english += QStringLiteral("; the list is unchanged");
            break;
        case ListState::Changed:
            result.arabic +=
                QStringLiteral("؛ لكن أول %1 اسمًا في names.txt تغيّرت منذ السحب").arg(*entries);
            result.english +=
                QStringLiteral("; but the first %1 names of names.txt have changed since the draw")
                    .arg(*entries);
            break;
        case ListState::NoNamesFile:
            result.arabic += QStringLiteral("؛ ولا يوجد names.txt للمقارنة");
            result.english += QStringLiteral("; there is no names.txt to compare the list with");
            break;
        case ListState::NotNames:
            break;
        }
        return result;
    }

    RowCheck checkNumber(const DrawRow &row, quint64 k)
    {
        bool ok = false;
        const double maximum = row.maximum.toDouble(&ok);
        if (!ok || !std::isfinite(maximum) || !row.entries.isEmpty() || !row.listSha256.isEmpty() ||
            !row.position.isEmpty()) {
            return malformed(
                QStringLiteral("حقول سحب الرقم ناقصة أو غير مقروءة"),
                QStringLiteral("the fields of a number draw are missing or unreadable"));
        }
        if (values::leadingNumber(row.maximumText) != maximum) {
            return wrong(QStringLiteral("الحد الأقصى لا يطابق النص المكتوب"),
                         QStringLiteral("the maximum is not the one the typed text gives"));
        }
        QString drawn = values::numberText(numberFromDecidingValue(maximum, k));
        if (drawn.startsWith(u' ')) {
            drawn.remove(0, 1);
        }
        if (drawn != row.result) {
            return wrong(
                QStringLiteral("النتيجة %1 لا تنتج عن البذرة، بل %2").arg(row.result, drawn),
                QStringLiteral("the result %1 does not follow from the seed, which gives %2")
                    .arg(row.result, drawn));
        }
        return {Verdict::Holds, ListState::NotNames,
                QStringLiteral("النتيجة تنتج عن البذرة (من 1 إلى %1: %2)").arg(row.maximum, drawn),
                QStringLiteral("the result follows from the seed (1 to %1: %2)")
                    .arg(row.maximum, drawn)};
    }

    QString fingerprint(qsizetype count)
    {
        auto found = m_fingerprints.constFind(count);
        if (found == m_fingerprints.constEnd()) {
            found = m_fingerprints.insert(count, listFingerprint(*m_names, count));
        }
        return *found;
    }

    QString m_program;
    const values::PackedTexts *m_names;
    QHash<qsizetype, QString> m_fingerprints;
};

void addRowLines(VerifyReport &report, qsizetype line, const QString &verdictArabic,
                 const QString &verdictEnglish, const RowCheck &check)
{
    report.lines.append(
        QStringLiteral("السطر %1: %2: %3").arg(line).arg(verdictArabic, check.arabic));
    report.lines.append(
        QStringLiteral("line %1: %2: %3").arg(line).arg(verdictEnglish, check.english));
}

void print(const QStringList &lines, std::FILE *stream)
{
    for (const QString &line : lines) {
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    }
    std::fflush(stream);
}

} // namespace

VerifyReport verifyDrawRecord(QByteArrayView bytes, const QString &program,
                              const values::PackedTexts *names)
{
    VerifyReport report;
    const ParsedRecord record = parseDrawRecord(bytes);
    if (!record.headerOk) {
        ++report.failed;
        report.lines.append(QStringLiteral("السطر 1: ليس بداية سجل سحوبات (علامة ترتيب البايتات "
                                           "ثم سطر العناوين)"));
        report.lines.append(QStringLiteral("line 1: not the start of a draw record (a byte order "
                                           "mark, then the header)"));
    }
    Checker checker(program, names);
    for (const RecordLine &line : record.rows) {
        RowCheck check;
        if (!line.problem.isEmpty()) {
            check = malformed(QStringLiteral("سطر غير مقروء"), line.problem);
        } else if (line.fields.size() != DrawRecordColumns) {
            check = malformed(QStringLiteral("فيه %1 حقلًا بدل 12").arg(line.fields.size()),
                              QStringLiteral("%1 fields instead of 12").arg(line.fields.size()));
        } else {
            const DrawRow row = DrawRow::fromFields(line.fields);
            if (row.program != QLatin1String("names") && row.program != QLatin1String("number")) {
                check = malformed(QStringLiteral("برنامج غير معروف"),
                                  QStringLiteral("an unknown program"));
            } else if (row.program != program) {
                continue;
            } else {
                check = checker.check(row);
            }
        }
        ++report.checked;
        if (check.verdict == Verdict::Holds) {
            if (check.list == ListState::Changed) {
                ++report.listChanged;
            }
            addRowLines(report, line.line, QStringLiteral("صحيح"), QStringLiteral("holds"), check);
        } else if (check.verdict == Verdict::Wrong) {
            ++report.failed;
            addRowLines(report, line.line, QStringLiteral("لا يصح"),
                        QStringLiteral("DOES NOT HOLD"), check);
        } else {
            ++report.failed;
            addRowLines(report, line.line, QStringLiteral("غير مقروء"), QStringLiteral("MALFORMED"),
                        check);
        }
    }
    if (report.holds()) {
        report.lines.append(QStringLiteral("كل سحوبات %1 في السجل صحيحة، وعددها %2")
                                .arg(program)
                                .arg(report.checked));
        report.lines.append(QStringLiteral("every %1 draw in the record holds: %2")
                                .arg(program)
                                .arg(report.checked));
    } else {
        report.lines.append(
            QStringLiteral("أسطر في السجل لا تصح أو لا تُقرأ: %1").arg(report.failed));
        report.lines.append(QStringLiteral("%1 line(s) of the record do not hold or cannot be read")
                                .arg(report.failed));
    }
    return report;
}

int runVerify(const QString &program, const QString &recordFile, const NamesLoader &loadNames)
{
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        print({QStringLiteral("تعذّرت قراءة السجل: %1").arg(recordFile),
               QStringLiteral("cannot read the record: %1").arg(recordFile)},
              stdout);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::optional<values::PackedTexts> names;
    if (loadNames) {
        names = loadNames(QFileInfo(recordFile).absolutePath());
    }
    const VerifyReport report = verifyDrawRecord(bytes, program, names ? &*names : nullptr);
    print(report.lines, stdout);
    return report.holds() ? 0 : 1;
}

} // namespace record
