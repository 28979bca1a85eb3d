// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_IMAGE_H
#define TOOLKIT_IMAGE_H

#include "toolkit/control.h"

#include <QImage>

#include <functional>

namespace toolkit {

// A picture stretched to the control's size, which can be clicked.
class Image : public Control
{
public:
    explicit Image(QWidget *form);

    void setPicture(const QImage &picture);
    QImage picture() const;
    void onClick(std::function<void()> handler);
    void click();

private:
    class View;
    View *view() const;
};

} // namespace toolkit

#endif
