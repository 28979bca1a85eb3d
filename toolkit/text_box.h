// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_TEXT_BOX_H
#define TOOLKIT_TEXT_BOX_H

#include "toolkit/control.h"
#include "toolkit/label.h"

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

    QLineEdit *lineEdit() const;

private:
    class KeyFilter;
    KeyFilter *m_filter = nullptr;
};

} // namespace toolkit

#endif
