// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_MESSAGE_BOX_H
#define TOOLKIT_MESSAGE_BOX_H

#include <QString>

class QWidget;

namespace toolkit {

// A modal message with one OK button and the program's default title, or a
// question with "نعم" (yes) and "لا" (no). An interface, so that a window
// under test records the message instead of blocking on it.
class MessageBox
{
public:
    virtual ~MessageBox() = default;
    virtual void showMessage(QWidget *parent, const QString &prompt) = 0;
    // True only for "نعم"; "لا", Escape and closing the box answer no.
    virtual bool askYesNo(QWidget *parent, const QString &question) = 0;
};

class ModalMessageBox final : public MessageBox
{
public:
    void showMessage(QWidget *parent, const QString &prompt) override;
    bool askYesNo(QWidget *parent, const QString &question) override;
};

// The answers' captions.
extern const QString YesCaption;
extern const QString NoCaption;

} // namespace toolkit

#endif
