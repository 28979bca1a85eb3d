#ifndef VALUES_SHOWN_NAME_H
#define VALUES_SHOWN_NAME_H

#include <QString>
#include <QStringView>

namespace values {

// The characters that change how a text is read without being seen: the
// controls of the reading direction (marks, embeddings, overrides, isolates)
// and the invisible joiners and spaces. A name that holds one can look like
// another name, or turn the text around it.
bool isHiddenMark(QChar c);
bool hasHiddenMarks(QStringView text);

// The mark that stands in on the screen for each such character.
inline constexpr QChar HiddenMarkShown(0x25CC); // ◌

// A name as it is shown: every hidden mark in it replaced by a visible one,
// and the whole in a directional isolate, so that nothing in it can reorder
// the text around it. The name itself is kept unchanged everywhere else.
QString shownName(QStringView name);
// A name as a window shows it: cut to the readable length and, where it
// holds hidden marks, shown as shownName does; any other name as it is.
QString shownText(QStringView name);

// The name with its hidden marks left out: two names with the same key look
// alike on a screen that does not show the marks.
QString lookAlikeKey(QStringView name);

} // namespace values

#endif
