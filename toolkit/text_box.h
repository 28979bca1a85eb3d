// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_TEXT_BOX_H
#define TOOLKIT_TEXT_BOX_H

#include "toolkit/control.h"
#include "toolkit/label.h"

#include <QFont>
#include <QMetaObject>

#include <functional>

class QLineEdit;

namespace toolkit {

// The character codes that a KeyPress handler gets for Enter and Backspace.
inline constexpr int EnterKey = 13;
inline constexpr int BackspaceKey = 8;

// A one-line text box. Its KeyPress handler runs before the box takes the
// key, with the typed character's code (EnterKey, BackspaceKey, ...).
class TextBox : public Control
{
public:
    explicit TextBox(QWidget *form);

    QString text() const;
    void setText(const QString &text);
    void setForeColour(quint32 colour);
    void setAlignment(Alignment alignment);
    void onKeyPress(std::function<void(int)> handler);
    // From here on the box holds one line, however text comes into it (typed,
    // pasted, dropped, set): of a text with a line end, only what stands
    // before its first one goes in, and the box keeps what it held around
    // it. A copied spreadsheet cell ends with a line end, and the box would
    // show it as a blank.
    void takeOneLine();
    // From here on a text too long for the box at its font (the one it has
    // now) is shown smaller, in half points down to smallestPoints, so that
    // all of it is in sight; only a longer one scrolls. The box keeps its
    // place and size.
    void showWholeText(double smallestPoints);
    // Tells screen readers these words about the box while it has the focus
    // (the names that it has just taken, say): a reader speaks the focused
    // control's description when that changes. They stand until the box is
    // next typed into.
    void announce(const QString &words);

    QLineEdit *lineEdit() const;

protected:
    void sizeChanged() override;

private:
    class KeyFilter;
    void fitFontToText();

    KeyFilter *m_filter = nullptr;
    QFont m_ownFont;
    double m_smallestPoints = 0;
    QMetaObject::Connection m_announced;
};

} // namespace toolkit

#endif
