// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/row_check.h"

#include "record/draw_seed.h"
#include "values/heard_value.h"
#include "values/sha256.h"
#include "values/shown_name.h"
#include "values/values.h"

#include <QDateTime>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace record {

namespace {

// True when the row records the name at index as the draw wrote it: as its
// UTF-8 bytes, so that a name with a lone surrogate, or with bytes that were
// not UTF-8 in the names file, compares as it was written. The name is looked
// at in pieces, never copied whole.
bool recordsResult(const values::PackedTexts &names, qsizetype index, const DrawRow &row,
                   const RecordLine &line)
{
    if (!line.isCut(ResultField)) {
        const QByteArray recorded = row.result.toUtf8();
        qsizetype at = 0;
        bool same = true;
        names.forEachUtf8Of(index, [&](QByteArrayView piece) {
            same = same && recorded.size() - at >= piece.size() &&
                   QByteArrayView(recorded).sliced(at, piece.size()) == piece;
            at += piece.size();
        });
        return same && at == recorded.size();
    }
    // Only the hash of a very long name is kept, of its bytes as stored.
    const bool escaped =
        (line.fields.size() == DrawRecordColumns || line.fields.size() == EveningColumns) &&
        line.fields.at(ResultField).startsWith(u'\'');
    values::Sha256 hash;
    if (escaped) {
        hash.add("'");
    }
    names.forEachUtf8Of(index, [&hash](QByteArrayView piece) { hash.add(piece); });
    return hash.result() == line.cutFieldSha256.at(ResultField);
}

// The time as the programs write it, 2026-12-19T08:19:12.404+00:00, read
// without the toolkit's date parser, which looks up the system's time zone
// at every call: a record of many rows is read in a fraction of the time.
// Nothing when the text is not in that form.
std::optional<bool> isValidWrittenTime(QStringView time)
{
    // In this pattern d stands for a digit and + for either sign; any other character stands for
    // itself. The length leaves out the closing null, which makes 29 characters.
    static constexpr char16_t Form[] = u"dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
    constexpr qsizetype FormLength = sizeof Form / sizeof Form[0] - 1;
    if (time.size() != FormLength) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < FormLength; ++i) {
        const char16_t c = time[i].unicode();
        const bool fits = Form[i] == u'd'   ? c >= u'0' && c <= u'9'
                          : Form[i] == u'+' ? c == u'+' || c == u'-'
                                            : c == Form[i];
        if (!fits) {
            return std::nullopt;
        }
    }
    // Needs no check of its own, as the pattern has already shown digits at these places:
    // number(5, 2) of 2026-12-19 gives 12.
    const auto number = [time](qsizetype at, qsizetype length) {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i) {
            value = value * 10 + (time[i].unicode() - u'0');
        }
        return value;
    };
    // An offset beyond fourteen hours is left to the toolkit's own reading.
    const int offsetMinutes = number(24, 2) * 60 + number(27, 2);
    // +14:00 makes 840 minutes and is still read here; +14:30 makes 870 and is left to the slower
    // parser.
    if (offsetMinutes > 14 * 60 || number(27, 2) > 59) {
        return std::nullopt;
    }
    return QDate::isValid(number(0, 4), number(5, 2), number(8, 2)) &&
           QTime::isValid(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
}

bool isValidTime(const QString &time)
{
    // An answer of false is final as well: a text in the written form with an impossible date,
    // such as month 13, does not go to the slower parser. Only an empty answer does.
    if (const std::optional<bool> written = isValidWrittenTime(time)) {
        return *written;
    }
    return QDateTime::fromString(time, Qt::ISODateWithMs).isValid();
}

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
qint64 daysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

} // namespace

std::optional<qint64> readTimeMs(const QString &time)
{
    const std::optional<bool> written = isValidWrittenTime(time);
    if (!written) {
        const QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
        return parsed.isValid() ? std::optional<qint64>(parsed.toMSecsSinceEpoch()) : std::nullopt;
    }
    if (!*written) {
        return std::nullopt;
    }
    const auto number = [&time](qsizetype at, qsizetype length) {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i) {
            value = value * 10 + (time[i].unicode() - u'0');
        }
        return value;
    };
    const qint64 days = daysFromCivil(number(0, 4), number(5, 2), number(8, 2));
    const qint64 local = ((days * 24 + number(11, 2)) * 60 + number(14, 2)) * 60'000 +
                         number(17, 2) * 1000 + number(20, 3);
    const qint64 offset = qint64(number(24, 2) * 60 + number(27, 2)) * 60'000;
    return time[23] == u'-' ? local + offset : local - offset;
}

RowCheck holds(const QString &arabic, const QString &english)
{
    return {Verdict::Holds, ListState::NotNames, arabic, english};
}

RowCheck wrong(const QString &arabic, const QString &english)
{
    return {Verdict::Wrong, ListState::NotNames, arabic, english};
}

// The list state is NotNames for a names row too, since a row refused this way says nothing about
// the list.
RowCheck malformed(const QString &arabic, const QString &english)
{
    return {Verdict::Malformed, ListState::NotNames, arabic, english};
}

// Capital digits are refused: the hashes worked out here are written in small letters and compared
// as text.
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

// Compares digit by digit without building a text for the hash. The byte AF has to stand as the
// two characters "af"; capitals do not match.
bool isHexOf(QStringView text, QByteArrayView bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    if (text.size() != 2 * bytes.size()) {
        return false;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (text[2 * i] != QLatin1Char(Digits[b >> 4]) ||
            text[2 * i + 1] != QLatin1Char(Digits[b & 0xF])) {
            return false;
        }
    }
    return true;
}

RowChecker::RowChecker(const values::PackedTexts *names) : m_names(names)
{
    // The whole list is hashed in any case, for the last lines of the check.
    if (m_names && ListHashAhead::runsBeside()) {
        m_ahead = std::make_unique<ListHashAhead>(*m_names);
    }
}

RowCheck RowChecker::check(const DrawRow &row, const RecordLine &line)
{
    if (!isValidTime(row.time)) {
        return malformed(QStringLiteral("وقت السحب غير مقروء"),
                         QStringLiteral("the time cannot be read"));
    }
    if (!isLowerHex(row.seed, 2 * DrawSeedBytes)) {
        return malformed(QStringLiteral("البذرة ليست 64 رقمًا ست عشريًا"),
                         QStringLiteral("the seed is not 64 hex digits"));
    }
    const std::optional<quint64> k = plainWholeNumber(row.k);
    if (!k) {
        return malformed(QStringLiteral("القيمة k ليست عددًا صحيحًا"),
                         QStringLiteral("k is not a whole number"));
    }
    const QByteArray seed = QByteArray::fromHex(row.seed.toLatin1());
    const bool names = row.program == QLatin1String("names");
    if (!row.sequence.isEmpty()) {
        const std::optional<quint64> sequence = plainWholeNumber(row.sequence);
        if (!sequence || *sequence == 0) {
            return malformed(QStringLiteral("رقم السحب في التسلسل غير مقروء"),
                             QStringLiteral("the sequence number cannot be read"));
        }
        // A names row of 22 columns binds its list into the seed; the rows
        // written before keep the rule they were written under.
        const bool bindsList = names && row.wide;
        if (bindsList && !isLowerHex(row.listSha256, 64)) {
            return malformed(
                QStringLiteral("حقول سحب الأسماء ناقصة أو غير مقروءة"),
                QStringLiteral("the fields of a names draw are missing or unreadable"));
        }
        if ((bindsList ? publicDrawSeed(row.publicSeed, *sequence, row.listSha256)
                       : publicDrawSeed(row.publicSeed, *sequence)) != seed) {
            return bindsList
                       ? wrong(QStringLiteral("البذرة لا تنتج عن البذرة العلنية ورقم التسلسل "
                                              "وبصمة القائمة"),
                               QStringLiteral("the seed does not follow from the public seed, "
                                              "the sequence number and the list's fingerprint"))
                       : wrong(QStringLiteral("البذرة لا تنتج عن البذرة العلنية ورقم التسلسل"),
                               QStringLiteral("the seed does not follow from the public seed and "
                                              "the sequence number"));
        }
    } else if (!row.publicSeed.isEmpty()) {
        return malformed(QStringLiteral("بذرة علنية بلا رقم تسلسل"),
                         QStringLiteral("a public seed without a sequence number"));
    }
    // A later place of an evening's draw has a value of its own from the
    // same seed.
    const int place =
        row.inEvening() ? int(std::min<quint64>(plainWholeNumber(row.place).value_or(1), 1u << 30))
                        : 1;
    if (placeDecidingValue(seed, place) != *k) {
        return wrong(QStringLiteral("القيمة k لا تنتج عن البذرة"),
                     QStringLiteral("k does not follow from the seed"));
    }
    const bool witnessed =
        !row.commitment.isEmpty() || !row.secret.isEmpty() || !row.witness.isEmpty();
    if (witnessed) {
        if (const std::optional<RowCheck> problem = checkWitnessed(row, seed)) {
            return *problem;
        }
    }
    RowCheck result = names ? checkNames(row, line, *k) : checkNumber(row, *k);
    if (witnessed && result.verdict == Verdict::Holds) {
        // What the hall saw on the screen before the draw, to hold against a
        // photograph of it, and the hall's value as it went into the seed.
        const QString shown = shownCommitment(row.commitment);
        const QString list = row.listSha256.left(16);
        const QString value = values::shownName(row.witness);
        result.arabic += names ? QStringLiteral("؛ سحب بشاهد: على الشاشة السحب %1، القائمة %2، "
                                                "الالتزام %3؛ قيمة القاعة \"%4\"")
                                     .arg(row.draw, list, shown, value)
                               : QStringLiteral("؛ سحب بشاهد: على الشاشة السحب %1، الالتزام %2؛ "
                                                "قيمة القاعة \"%3\"")
                                     .arg(row.draw, shown, value);
        result.english += names ? QStringLiteral("; witnessed: the screen showed draw %1, list %2, "
                                                 "commitment %3; the hall's value \"%4\"")
                                      .arg(row.draw, list, shown, value)
                                : QStringLiteral("; witnessed: the screen showed draw %1, "
                                                 "commitment %2; the hall's value \"%3\"")
                                      .arg(row.draw, shown, value);
    }
    return result;
}

std::optional<RowCheck> RowChecker::checkWitnessed(const DrawRow &row, const QByteArray &seed)
{
    const std::optional<quint64> draw = plainWholeNumber(row.draw);
    if (!isLowerHex(row.commitment, 64) || !isLowerHex(row.secret, 64) || row.witness.isEmpty() ||
        row.witness.size() > LongestWitness || !row.publicSeed.isEmpty() || !draw) {
        return malformed(
            QStringLiteral("حقول السحب بشاهد ناقصة أو غير مقروءة"),
            QStringLiteral("the fields of a witnessed draw are missing or unreadable"));
    }
    const QByteArray secret = QByteArray::fromHex(row.secret.toLatin1());
    if (QString::fromLatin1(values::Sha256::of(secret).toHex()) != row.commitment) {
        return wrong(QStringLiteral("السر ليس الذي عُرض التزامه قبل السحب"),
                     QStringLiteral("the secret is not the one whose commitment was shown"));
    }
    // A row written after its commitment row holds the value as it is heard:
    // one with a character that cannot be seen, or digits of another script,
    // is not one the program writes.
    if (row.wide && values::heardValue(row.witness) != row.witness) {
        return wrong(
            QStringLiteral("قيمة القاعة \"%1\" ليست كما تُسمع (فيها ما لا يُرى، أو أرقام بخط آخر، "
                           "أو مسافات زائدة)")
                .arg(values::shownName(row.witness)),
            QStringLiteral("the hall's value \"%1\" is not as it is heard (it holds what cannot "
                           "be seen, digits of another script or spaces more)")
                .arg(values::shownName(row.witness)));
    }
    const bool names = row.program == QLatin1String("names");
    if (witnessedDrawSeed(row.secret, row.witness, names ? row.listSha256 : row.maximumText,
                          *draw) != seed) {
        return wrong(
            QStringLiteral("البذرة لا تنتج عن السر وقيمة القاعة و%1 ورقم السحب")
                .arg(names ? QStringLiteral("القائمة") : QStringLiteral("الحد الأقصى")),
            QStringLiteral("the seed does not follow from the secret, the hall's value, the %1 "
                           "and the draw's number")
                .arg(names ? QStringLiteral("list") : QStringLiteral("maximum")));
    }
    return std::nullopt;
}

RowCheck RowChecker::checkNames(const DrawRow &row, const RecordLine &line, quint64 k)
{
    const std::optional<quint64> entries = plainWholeNumber(row.entries);
    const std::optional<quint64> position = plainWholeNumber(row.position);
    if (!entries || *entries == 0 || !position || !isLowerHex(row.listSha256, 64) ||
        !row.maximumText.isEmpty() || !row.maximum.isEmpty()) {
        return malformed(QStringLiteral("حقول سحب الأسماء ناقصة أو غير مقروءة"),
                         QStringLiteral("the fields of a names draw are missing or unreadable"));
    }
    // An evening's winner is drawn from the names still in: that needs the
    // list, below.
    const quint64 drawn = row.inEvening() ? *position : winnerIndex(*entries, k) + 1;
    if (*position != drawn) {
        return wrong(
            QStringLiteral("الترتيب %1 لا ينتج عن البذرة، بل %2").arg(*position).arg(drawn),
            QStringLiteral("position %1 does not follow from the seed, which gives %2")
                .arg(*position)
                .arg(drawn));
    }
    RowCheck result;
    // Put together in one go: a long record has a line of these for every row.
    const QString positionText = QString::number(*position);
    const QString entriesText = QString::number(*entries);
    if (!m_names) {
        result.list = ListState::NoNamesFile;
    } else if (quint64(m_names->count()) < *entries ||
               !isHexOf(row.listSha256, fingerprint(qsizetype(*entries)))) {
        result.list = ListState::Changed;
    } else if (const std::optional<RowCheck> off =
                   checkEveningPosition(row, qsizetype(*entries), *position, k)) {
        return *off;
    } else if (!recordsResult(*m_names, qsizetype(*position - 1), row, line)) {
        return wrong(
            QStringLiteral("الاسم المسجَّل ليس الاسم الذي في الترتيب %1").arg(*position),
            QStringLiteral("the recorded name is not the name at position %1").arg(*position));
    } else {
        result.list = ListState::Unchanged;
    }
    // The name as it would look on a screen that shows its hidden marks, and
    // kept in an isolate, so that it cannot reorder the words around it.
    // A very long name is told by its beginning, as the winner line cuts it.
    constexpr qsizetype ShownLength = 120;
    const bool cut = line.isCut(ResultField) || row.result.size() > ShownLength;
    QString name =
        values::shownName(cut ? row.result.left(ShownLength) + QStringLiteral("…") : row.result);
    result.arabic = QStringLiteral("النتيجة تنتج عن البذرة (الترتيب ") % positionText %
                    QStringLiteral(" من ") % entriesText % QStringLiteral(": ") % name % u')';
    result.english = QStringLiteral("the result follows from the seed (position ") % positionText %
                     QStringLiteral(" of ") % entriesText % QStringLiteral(": ") % name % u')';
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

RowCheck RowChecker::checkNumber(const DrawRow &row, quint64 k)
{
    bool ok = false;
    const double maximum = row.maximum.toDouble(&ok);
    if (!ok || !std::isfinite(maximum) || !row.entries.isEmpty() || !row.listSha256.isEmpty() ||
        !row.position.isEmpty()) {
        return malformed(QStringLiteral("حقول سحب الرقم ناقصة أو غير مقروءة"),
                         QStringLiteral("the fields of a number draw are missing or unreadable"));
    }
    // Compared exactly, with no tolerance: the stored maximum has to read back as the very double
    // that the typed text gives.
    if (values::leadingNumber(row.maximumText) != maximum) {
        return wrong(QStringLiteral("الحد الأقصى لا يطابق النص المكتوب"),
                     QStringLiteral("the maximum is not the one the typed text gives"));
    }
    QString drawn = values::numberText(numberFromDecidingValue(maximum, k));
    // The number's text may start with a space, which the recorded result does not have.
    if (drawn.startsWith(u' ')) {
        drawn.remove(0, 1);
    }
    // Compared as text, so the result must be written the same way and not merely have the same
    // value: 7.0 would not match 7.
    if (drawn != row.result) {
        return wrong(QStringLiteral("النتيجة %1 لا تنتج عن البذرة، بل %2").arg(row.result, drawn),
                     QStringLiteral("the result %1 does not follow from the seed, which gives %2")
                         .arg(row.result, drawn));
    }
    return {
        Verdict::Holds, ListState::NotNames,
        QStringLiteral("النتيجة تنتج عن البذرة (من 1 إلى %1: %2)").arg(row.maximum, drawn),
        QStringLiteral("the result follows from the seed (1 to %1: %2)").arg(row.maximum, drawn)};
}

QByteArray RowChecker::wholeListFingerprint()
{
    return m_names ? fingerprint(m_names->count()) : QByteArray();
}

QByteArray RowChecker::fingerprint(qsizetype count)
{
    auto found = m_fingerprints.constFind(count);
    if (found != m_fingerprints.constEnd()) {
        return *found;
    }
    // The rows of a record come in the order of the draws, and a list only
    // grows: one hash goes on along the list, and each row's count takes the
    // hash as it stands there (on the thread beside, where there is one).
    return *m_fingerprints.insert(count,
                                  m_ahead ? m_ahead->at(count) : m_running.at(*m_names, count));
}

std::optional<RowCheck> RowChecker::checkEveningPosition(const DrawRow &row, qsizetype entries,
                                                         quint64 position, quint64 k)
{
    if (!row.inEvening()) {
        return std::nullopt;
    }
    const std::optional<QList<qsizetype>> out = readOutText(row.out);
    if (!out) {
        return malformed(QStringLiteral("قائمة الخارجين من السحب غير مقروءة"),
                         QStringLiteral("the list of the names out of the draw cannot be read"));
    }
    // The empty entries are looked for once, for every row of the record.
    if (!m_emptyEntries) {
        m_emptyEntries.emplace(*m_names, m_names->count());
    }
    const std::optional<qsizetype> index = m_emptyEntries->winnerIndex(entries, *out, k);
    if (!index) {
        return wrong(QStringLiteral("لم يبقَ في السحب اسم"),
                     QStringLiteral("no name was left in the draw"));
    }
    const auto drawn = quint64(*index + 1);
    if (position != drawn) {
        return wrong(QStringLiteral("الترتيب %1 لا ينتج عن البذرة والأسماء الباقية، بل %2")
                         .arg(position)
                         .arg(drawn),
                     QStringLiteral("position %1 does not follow from the seed and the names "
                                    "still in the draw, which give %2")
                         .arg(position)
                         .arg(drawn));
    }
    return std::nullopt;
}

} // namespace record
