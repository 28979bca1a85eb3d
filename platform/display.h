// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef PLATFORM_DISPLAY_H
#define PLATFORM_DISPLAY_H

#include <QColor>
#include <QImage>
#include <QRect>
#include <QtGlobal>

class QScreen;
class QWidget;

// What the programs ask of the display itself, beneath the toolkit: whether
// there is one at all, and the display server's own fill of a window's surface.
namespace platform {

// Whether the toolkit will find a display to show windows on, asked before
// the toolkit starts: without one it aborts with advice meant for developers.
// Follows the toolkit's own choice: -platform or QT_QPA_PLATFORM, else the X
// display (-display or DISPLAY) or a Wayland socket (WAYLAND_DISPLAY, or
// wayland-0, in XDG_RUNTIME_DIR). Platforms that need no desktop (offscreen,
// a VNC server, ...) always count. In doubt it says yes, and the toolkit
// decides as it always has.
bool hasGraphicalDesktop(int argc, char **argv);

// Prints the one line, in Arabic and in English, that tells the user the
// program needs a graphical desktop, and gives the exit status for it.
int reportNoGraphicalDesktop();

// Gives a top-level window's own surface on the display the colour that the
// display server fills it with the moment it is mapped, before the program
// has painted a single pixel of it: without one the window shows black, or
// whatever lay there before, for a frame or two. Does nothing on a platform
// that has no such colour, or before the window has its native surface.
void setScreenBackColour(QWidget *window, const QColor &colour);
// The same with a picture of the window's next frame (of the window's size
// when it is mapped), for a window shown again whose frame is known.
void setScreenBackPicture(QWidget *window, const QImage &picture);
// Takes that colour away again: the display then leaves what it showed in a
// part of the window that comes into sight, until the program paints it.
void clearScreenBack(QWidget *window);

// A patch laid over an area of the screen at once, above every window and
// without waiting for the window manager, until it is destroyed. It bridges
// the moment between one window leaving the screen and the next one's first
// frame, which would otherwise show the empty desktop: it shows the picture
// of that frame where one is given (of the area's size), else the colour.
class ScreenCover
{
public:
    ScreenCover(const QRect &area, const QColor &colour, const QImage &picture = {});
    ~ScreenCover();
    ScreenCover(const ScreenCover &) = delete;
    ScreenCover &operator=(const ScreenCover &) = delete;

private:
    quint32 m_window = 0;
};

// The screen a window stands on, by where the display has it now: the one
// that holds most of its frame. The toolkit learns of a window's new screen
// only after the window has been moved there (a maximized window put on a
// projector beside the laptop), and a window not yet made has the one it is
// to open on. Null only where there is no screen at all.
QScreen *screenOf(const QWidget *window);

// Where a window can be seen: the available area of its screen, or, where
// the toolkit reports a screen without a usable size (no active monitor for a
// moment, as while a projector is unplugged and plugged in again), the whole
// of the display's desktop. Never empty.
QRect visibleArea(const QWidget *window);
// The same for a screen: the primary one where none is given.
QRect visibleArea(const QScreen *screen);

} // namespace platform

#endif
