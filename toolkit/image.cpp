// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/image.h"

#include "toolkit/accessibility.h"
#include "toolkit/handler_call.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace toolkit {

class Image::View final : public QWidget
{
public:
    explicit View(QWidget *parent) : QWidget(parent) {}

    QImage picture;
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (picture.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fills the whole widget without keeping proportions: a 100x50 picture in a 200x200 widget
        // is stretched twice across and four times down.
        painter.drawImage(rect(), picture);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Dragging off the picture before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            clicked) {
            callHandler("Click", clicked);
        }
    }

    // A picture that can be clicked is pressed from the keyboard as a button is.
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        // A held key clicks once; its repeats go on to QWidget.
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && clicked &&
            !event->isAutoRepeat()) {
            callHandler("Click", clicked);
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

Image::Image(QWidget *form) : Control(new View(form))
{
    describeAsButton(view(), [this] { click(); });
}

Image::View *Image::view() const
{
    // The cast holds because the constructor hands Control a View.
    return static_cast<View *>(widget());
}

void Image::setPicture(const QImage &picture)
{
    if (!exists()) {
        return;
    }
    view()->picture = picture;
    view()->update();
}

QImage Image::picture() const
{
    if (!exists()) {
        return {};
    }
    return view()->picture;
}

void Image::onClick(std::function<void()> handler)
{
    // Whatever the mouse can do, the keyboard can: a picture that does
    // something on a click takes the focus.
    view()->setFocusPolicy(handler ? Qt::StrongFocus : Qt::NoFocus);
    view()->clicked = std::move(handler);
}

void Image::click()
{
    if (!exists()) {
        return;
    }
    if (view()->clicked) {
        callHandler("Click", view()->clicked);
    }
}

} // namespace toolkit
