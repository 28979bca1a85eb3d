// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_GUI_INPUT_H
#define TESTS_SUPPORT_GUI_INPUT_H

#include <QString>

class QWidget;

namespace testsupport {

// Types the text one character at a time, as a keyboard would. Qt Test's own
// keyClicks cannot type Arabic letters.
void typeText(QWidget *widget, const QString &text);
void pressEnter(QWidget *widget);
// Puts the text on the clipboard and pastes it with Ctrl+V, as from another
// program.
void pasteText(QWidget *widget, const QString &text);

} // namespace testsupport

#endif
