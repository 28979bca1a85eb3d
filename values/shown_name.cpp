/*
 * Replaces hidden marks for display and drops them for comparison, both by isHiddenMark's test;
 * shownText cuts the name before checking it, so marks past the cut bring in no isolates.
 */
#include "values/shown_name.h"

#include "values/readable_text.h"

namespace values {

namespace {

constexpr QChar FirstStrongIsolate(0x2068);
constexpr QChar PopDirectionalIsolate(0x2069);

} // namespace

bool isHiddenMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C                     // Arabic letter mark
           || (u >= 0x200B && u <= 0x200F) // zero-width space, joiners, LRM, RLM
           || (u >= 0x202A && u <= 0x202E) // embeddings and overrides
           || (u >= 0x2060 && u <= 0x2064) // word joiner and invisible operators
           || (u >= 0x2066 && u <= 0x2069) // isolates
           || u == 0xFEFF;                 // zero-width no-break space
}

bool hasHiddenMarks(QStringView text)
{
    for (const QChar c : text) {
        if (isHiddenMark(c)) {
            return true;
        }
    }
    return false;
}

QString shownName(QStringView name)
{
    QString shown;
    // Marks are replaced one for one, so a name of 5 characters fills exactly 7.
    shown.reserve(name.size() + 2);
    shown += FirstStrongIsolate;
    // Isolates inside the name are replaced too, so a U+2069 in it cannot close the outer isolate
    // early.
    for (const QChar c : name) {
        shown += isHiddenMark(c) ? HiddenMarkShown : c;
    }
    shown += PopDirectionalIsolate;
    return shown;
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
    // A name made only of hidden marks gives an empty key.
    for (const QChar c : name) {
        if (!isHiddenMark(c)) {
            key += c;
        }
    }
    return key;
}

} // namespace values
