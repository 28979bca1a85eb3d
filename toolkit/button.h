// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_BUTTON_H
#define TOOLKIT_BUTTON_H

#include "toolkit/control.h"

#include <functional>

class QPushButton;

namespace toolkit {

class Button : public Control
{
public:
    explicit Button(QWidget *form);

    QString caption() const;
    void setCaption(const QString &caption);
    void onClick(std::function<void()> handler);
    // Clicks it as the operator would, running its Click handler.
    void click();

    QPushButton *button() const;
};

} // namespace toolkit

#endif
