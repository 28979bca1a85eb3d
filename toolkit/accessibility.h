// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_ACCESSIBILITY_H
#define TOOLKIT_ACCESSIBILITY_H

#include <functional>

class QWidget;

namespace toolkit {

// Makes the controls that the toolkit cannot describe by itself readable by
// screen readers: a clickable picture as a button, a label as a notification.
// (The rows view of the list describes itself.)
// Safe to call any number of times; the first call after the application
// exists installs it.
void installAccessibleControls();

// Shows a plain widget to screen readers as a button whose press action runs
// `press`.
void describeAsButton(QWidget *widget, std::function<void()> press);

// Shows a label to screen readers as a notification: a reader speaks it when
// it comes into sight, unasked, wherever the focus is.
void describeAsNotification(QWidget *label);

} // namespace toolkit

#endif
