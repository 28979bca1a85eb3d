// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_ACCESSIBILITY_H
#define TOOLKIT_ACCESSIBILITY_H

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace toolkit {

// The language of the programs' texts, as screen readers are told it, so that
// one that speaks each text in its own language takes an Arabic voice.
inline constexpr char ReadersLanguage[] = "ar";

// Makes the controls that the toolkit cannot describe by itself readable by
// screen readers: a window as a frame, a text box as one run of text, a
// clickable picture as a button, a label as a notification. (The rows view of
// the list describes itself.)
// Safe to call any number of times; the first call after the application
// exists installs it.
void installAccessibleControls();

// Shows a plain widget to screen readers as a button whose press action runs
// `press`.
void describeAsButton(QWidget *widget, std::function<void()> press);

// Shows a label to screen readers as a notification: a reader speaks it when
// it comes into sight, unasked, wherever the focus is.
void describeAsNotification(QWidget *label);

// Shows a window to screen readers as a frame, which they name as the
// window it is.
void describeAsWindow(QWidget *window);

// Shows a one-line box to screen readers with all of its text, in the
// programs' language.
void describeAsTextBox(QLineEdit *box);

// A caption as a reader should speak it: without the dots that trail it on
// the screen ("مبروك للفائز ..."), which a reader spells out one by one.
QString spokenCaption(const QString &caption);

} // namespace toolkit

#endif
