#ifndef TESTS_NUMBER_DRAW_RECORDING_MESSAGES_H
#define TESTS_NUMBER_DRAW_RECORDING_MESSAGES_H

#include "common/message_box.h"

#include <QList>
#include <QStringList>

// Keeps every message the window would have shown in a modal box.
class RecordingMessages final : public common::MessageBox
{
public:
    void showMessage(QWidget *parent, const QString &prompt) override
    {
        prompts.append(prompt);
        parents.append(parent);
    }

    QStringList prompts;
    QList<QWidget *> parents;
};

#endif
