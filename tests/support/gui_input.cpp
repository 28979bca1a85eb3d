// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/gui_input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Sends key events straight to a widget, and for a paste fills the clipboard before the Ctrl+V
// that reads it.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        // The character travels as the event's text, so it needs no key code of its own.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void pressEnter(QWidget *widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

void pasteText(QWidget *widget, const QString &text)
{
    // What the clipboard held before is lost.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

} // namespace testsupport
