// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_RECORDING_MESSAGES_H
#define TESTS_SUPPORT_RECORDING_MESSAGES_H

#include "toolkit/message_box.h"

#include <QList>
#include <QStringList>

namespace testsupport {

// Keeps every message a window would have shown in a modal box, and the
// window; a question is kept too, and answered from `answers`, in order (no,
// once they run out, as Escape answers it).
class RecordingMessages final : public toolkit::MessageBox
{
public:
    void showMessage(QWidget *parent, const QString &prompt) override
    {
        prompts.append(prompt);
        parents.append(parent);
    }

    bool askYesNo(QWidget *parent, const QString &question) override
    {
        questions.append(question);
        parents.append(parent);
        return !answers.isEmpty() && answers.takeFirst();
    }

    QStringList prompts;
    QStringList questions;
    QList<bool> answers;
    QList<QWidget *> parents;
};

} // namespace testsupport

#endif
