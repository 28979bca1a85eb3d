// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/shown_name.h"

#include "values/readable_text.h"

#include <unicode/uchar.h>

#include <array>
#include <bitset>

namespace values {

namespace {

constexpr QChar LeftToRightIsolate(0x2066);
constexpr QChar RightToLeftIsolate(0x2067);
constexpr QChar FirstStrongIsolate(0x2068);
constexpr QChar PopDirectionalIsolate(0x2069);

QChar isolateFor(QStringView text)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirR:
        case QChar::DirAL:
            return RightToLeftIsolate;
        default:
            break;
        }
    }
    return LeftToRightIsolate;
}

bool opensIsolate(QChar c)
{
    return c == LeftToRightIsolate || c == RightToLeftIsolate || c == FirstStrongIsolate;
}

// The character that starts at `at`, with the UTF-16 units it takes: a
// surrogate pair is one character, a lone half one of its own.
struct Character
{
    char32_t code;
    qsizetype units;
};

Character characterAt(QStringView text, qsizetype at)
{
    const QChar unit = text[at];
    if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(unit, text[at + 1]), 2};
    }
    return {unit.unicode(), 1};
}

bool isHiddenByItsProperties(char32_t c)
{
    const auto point = UChar32(c);
    const auto type = u_charType(point);
    return type == U_CONTROL_CHAR ||
           (type == U_FORMAT_CHAR &&
            !u_hasBinaryProperty(point, UCHAR_PREPENDED_CONCATENATION_MARK)) ||
           u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

std::bitset<0x10000> hiddenOfBasicPlane()
{
    std::bitset<0x10000> hidden;
    for (char32_t c = 0; c < 0x10000; ++c) {
        hidden[c] = isHiddenByItsProperties(c);
    }
    return hidden;
}

// For each first half of a surrogate pair, whether one of the 1024
// characters it can begin is hidden: a handful of them, among the tags,
// the shorthand and musical format controls.
using HighSurrogates = std::array<bool, 1024>;

HighSurrogates highSurrogatesOfHiddenMarks()
{
    HighSurrogates found{};
    for (char32_t c = 0x10000; c <= 0x10FFFF; ++c) {
        if (isHiddenByItsProperties(c)) {
            found[(c - 0x10000) >> 10] = true;
        }
    }
    return found;
}

} // namespace

bool isHiddenMark(char32_t c)
{
    if (c < 0x10000) {
        // Looked up for every character of a list of millions of names: the
        // answers for the plane that almost every name stays in, asked once.
        static const std::bitset<0x10000> plane = hiddenOfBasicPlane();
        return plane[c];
    }
    return c <= 0x10FFFF && isHiddenByItsProperties(c);
}

bool mayBeginHiddenMark(QChar c)
{
    if (c.isHighSurrogate()) {
        static const HighSurrogates highs = highSurrogatesOfHiddenMarks();
        return highs[c.unicode() - 0xD800];
    }
    return !c.isLowSurrogate() && isHiddenMark(c.unicode());
}

bool hasHiddenMarks(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        if (isHiddenMark(c.code)) {
            return true;
        }
        i += c.units;
    }
    return false;
}

QString shownName(QStringView name)
{
    QString shown;
    shown.reserve(name.size() + 2);
    // The isolate's opening, once the name's letters have told its direction.
    shown += QChar();
    for (qsizetype i = 0; i < name.size();) {
        const Character c = characterAt(name, i);
        if (isHiddenMark(c.code)) {
            shown += HiddenMarkShown;
        } else {
            shown += name.sliced(i, c.units);
        }
        i += c.units;
    }
    shown[0] = isolateFor(QStringView(shown).sliced(1));
    shown += PopDirectionalIsolate;
    return shown;
}

QString nameInIsolate(QStringView shown)
{
    // Every hidden mark of a shown text is shown as a mark already: one that
    // opens an isolate can only be the one shownName put round it.
    if (!shown.isEmpty() && opensIsolate(shown.front())) {
        return shown.toString();
    }
    return isolateFor(shown) + shown.toString() + PopDirectionalIsolate;
}

QString withoutIsolate(QStringView shown)
{
    // A shown text holds no isolate but its own (nameInIsolate): every mark,
    // wherever it stands (a name broken into lines, or cut), is one of it.
    QString text;
    text.reserve(shown.size());
    for (const QChar c : shown) {
        if (!opensIsolate(c) && c != PopDirectionalIsolate) {
            text += c;
        }
    }
    return text;
}

QString shownText(QStringView name)
{
    const QString readable = readableText(name);
    return hasHiddenMarks(readable) ? shownName(readable) : readable;
}

QString lookAlikeKey(QStringView name)
{
    QString key;
    key.reserve(name.size());
    for (qsizetype i = 0; i < name.size();) {
        const Character c = characterAt(name, i);
        if (!isHiddenMark(c.code)) {
            key += name.sliced(i, c.units);
        }
        i += c.units;
    }
    return key;
}

} // namespace values
