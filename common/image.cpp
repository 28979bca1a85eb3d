/*
 * Shows a picture stretched over a child widget and passes left clicks to one handler. The View
 * holds both picture and handler, and Image reaches them through view().
 */
#include "common/image.h"

#include "common/handler_call.h"

#include <QMouseEvent>
#include <QPainter>

namespace common {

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
        // Proportions are not kept: a 100 by 50 picture in a 200 by 200 widget is doubled across
        // and drawn four times as high.
        painter.drawImage(rect(), picture);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press dragged off the picture before the release is no click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            clicked) {
            callHandler("Click", clicked);
        }
    }
};

Image::Image(QWidget *form) : Control(new View(form)) {}

Image::View *Image::view() const
{
    return static_cast<View *>(widget());
}

void Image::setPicture(const QImage &picture)
{
    view()->picture = picture;
    view()->update();
}

QImage Image::picture() const
{
    return view()->picture;
}

void Image::onClick(std::function<void()> handler)
{
    view()->clicked = std::move(handler);
}

void Image::click()
{
    // Skips the button and position tests of a real click.
    if (view()->clicked) {
        callHandler("Click", view()->clicked);
    }
}

} // namespace common
