// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "platform/display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#ifdef DRAW_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform {

#ifdef DRAW_HAVE_XCB
namespace {

// Works out where a window can be seen and, on X11, asks the display server itself to set a
// window's background or to cover part of the screen. The requests go over the toolkit's own
// connection, so they keep their order among the toolkit's requests. Without that connection, or
// in a build without xcb, the background and cover calls do nothing, and visibleArea() goes by the
// toolkit's screens or a fixed size. A cover's window lives from the constructor of its
// ScreenCover to the destructor.
xcb_connection_t *x11Connection()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The windows use the screen's own 24-bit true-colour visual, whose pixel
// values are the colour's red, green and blue bytes.
quint32 pixelOf(const QColor &colour)
{
    // The mask drops the alpha byte: opaque red, 0xFFFF0000, becomes 0xFF0000.
    return quint32(colour.rgb()) & 0xFFFFFFu;
}

} // namespace
#endif

QScreen *screenOf(const QWidget *window)
{
    if (!window) {
        return QGuiApplication::primaryScreen();
    }
    if (!window->windowHandle()) {
        return window->screen();
    }
    const QRect frame = window->frameGeometry();
    QScreen *found = nullptr;
    // Starting from zero with a strict comparison, an equal split goes to the screen listed first:
    // 600 columns against 400 picks the 600, while 500 against 500 keeps the earlier one.
    qint64 most = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(frame);
        // One side is widened first so that the multiplication itself is done in 64 bits.
        const qint64 area = qint64(shared.width()) * shared.height();
        if (!shared.isEmpty() && area > most) {
            found = screen;
            most = area;
        }
    }
    // A frame that lies off all the screens overlaps none of them, so the toolkit's own answer is
    // used.
    return found ? found : window->screen();
}

QRect visibleArea(const QWidget *window)
{
    return visibleArea(screenOf(window));
}

QRect visibleArea(const QScreen *screen)
{
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen && !screen->availableGeometry().isEmpty()) {
        return screen->availableGeometry();
    }
#ifdef DRAW_HAVE_XCB
    // The root window keeps the size of the desktop when no monitor shows it.
    if (xcb_connection_t *connection = x11Connection()) {
        const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // Waits for the server's answer. The reply is allocated by xcb and is the caller's to
        // free, so the size is copied into area first.
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root->root), nullptr);
        if (geometry) {
            const QRect area(0, 0, geometry->width, geometry->height);
            std::free(geometry);
            if (!area.isEmpty()) {
                return area;
            }
        }
    }
#endif
    // Nothing to go by: the smallest screen the windows are made for.
    return QRect(0, 0, 1024, 768);
}

void setScreenBackColour(QWidget *window, const QColor &colour)
{
#ifdef DRAW_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    // internalWinId() is 0 until the native window exists and, unlike winId(), does not create
    // one.
    if (!connection || !window || !window->isWindow() || !window->internalWinId()) {
        return;
    }
    const quint32 pixel = pixelOf(colour);
    // The server uses the new background the next time it clears or exposes a part of the window;
    // what is on show now stays.
    xcb_change_window_attributes(connection, xcb_window_t(window->internalWinId()),
                                 XCB_CW_BACK_PIXEL, &pixel);
#else
    Q_UNUSED(window);
    Q_UNUSED(colour);
#endif
}

#ifdef DRAW_HAVE_XCB
namespace {

// The picture as the background of the cover's window, where the display
// takes the picture's pixels as they are (32 bits, least significant byte
// first, 24 of depth); false where it does not.
bool setBackPicture(xcb_connection_t *connection, const xcb_screen_t *screen, quint32 window,
                    const QImage &picture)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    // Four bytes to a pixel, so the rows need no padding and can be sent straight from the image's
    // memory.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, pixmap, window, quint16(pixels.width()),
                      quint16(pixels.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // In bands that each fit one request.
    const quint64 largest = quint64(xcb_get_maximum_request_length(connection)) * 4 - 64;
    const int rowBytes = int(pixels.bytesPerLine());
    // The request limit is counted in units of four bytes, and 64 bytes are set aside for the
    // request's header. With a limit of 65535 units, 262076 bytes remain; a picture 1920 pixels
    // wide has rows of 7680 bytes, so a band is 34 rows. The minimum of 1 keeps the loop below
    // moving forward.
    const int band = std::max(1, int(largest / quint64(rowBytes)));
    for (int top = 0; top < pixels.height(); top += band) {
        const int rows = std::min(band, pixels.height() - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, quint16(pixels.width()),
                      quint16(rows), 0, qint16(top), 0, screen->root_depth,
                      quint32(rows * rowBytes), pixels.constScanLine(top));
    }
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_free_gc(connection, gc);
    // The server keeps the pixmap for as long as the window's background uses it, so only the name
    // is given up here.
    xcb_free_pixmap(connection, pixmap);
    return true;
}

} // namespace
#endif

void setScreenBackPicture(QWidget *window, const QImage &picture)
{
#ifdef DRAW_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window || !window->isWindow() || !window->internalWinId() ||
        picture.isNull()) {
        return;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen) {
        setBackPicture(connection, screen, quint32(window->internalWinId()), picture);
    }
#else
    Q_UNUSED(window);
    Q_UNUSED(picture);
#endif
}

void clearScreenBack(QWidget *window)
{
#ifdef DRAW_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window || !window->isWindow() || !window->internalWinId()) {
        return;
    }
    const quint32 none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(connection, xcb_window_t(window->internalWinId()),
                                 XCB_CW_BACK_PIXMAP, &none);
#else
    Q_UNUSED(window);
#endif
}

ScreenCover::ScreenCover(const QRect &area, const QColor &colour, const QImage &picture)
{
#ifdef DRAW_HAVE_XCB
    xcb_connection_t *connection = x11Connection();
    if (!connection || area.isEmpty()) {
        return;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) {
        return;
    }
    // The early returns above leave m_window at 0, which tells the destructor that there is
    // nothing to destroy.
    m_window = xcb_generate_id(connection);
    // Not managed by the window manager, so that the server maps it at once,
    // in order with the requests around it.
    const quint32 values[] = {pixelOf(colour), 1u};
    // The values must stand in the order of their mask bits: the back pixel first, then
    // override-redirect.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, qint16(area.x()),
                      qint16(area.y()), quint16(area.width()), quint16(area.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    // A background picture of another size would be tiled or cut off, so the plain colour stays in
    // that case.
    if (!picture.isNull() && picture.size() == area.size()) {
        setBackPicture(connection, screen, m_window, picture);
    }
    // Mapped last, so that the cover has its final background from the moment it appears.
    xcb_map_window(connection, m_window);
#else
    Q_UNUSED(area);
    Q_UNUSED(colour);
    Q_UNUSED(picture);
#endif
}

ScreenCover::~ScreenCover()
{
#ifdef DRAW_HAVE_XCB
    // Fetched anew, because the application object, and the connection with it, may be gone by
    // now.
    xcb_connection_t *connection = x11Connection();
    if (connection && m_window) {
        xcb_destroy_window(connection, m_window);
        // Sends the request now; otherwise it could wait in the output buffer and the cover would
        // stay on the screen.
        xcb_flush(connection);
    }
#endif
}

} // namespace platform
