#ifndef COMMON_SCREEN_BACK_H
#define COMMON_SCREEN_BACK_H

#include <QColor>
#include <QRect>
#include <QtGlobal>

class QWidget;

namespace common {

// Gives a top-level window's own surface on the display the colour that the
// display server fills it with the moment it is mapped, before the program
// has painted a single pixel of it: without one the window shows black, or
// whatever lay there before, for a frame or two. Does nothing on a platform
// that has no such colour, or before the window has its native surface.
void setScreenBackColour(QWidget *window, const QColor &colour);

// A plain patch of colour laid over an area of the screen at once, above
// every window and without waiting for the window manager, until it is
// destroyed. It bridges the moment between one window leaving the screen and
// the next one's first frame, which would otherwise show the empty desktop.
class ScreenCover
{
public:
    ScreenCover(const QRect &area, const QColor &colour);
    ~ScreenCover();
    ScreenCover(const ScreenCover &) = delete;
    ScreenCover &operator=(const ScreenCover &) = delete;

private:
    quint32 m_window = 0;
};

} // namespace common

#endif
