// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/screen_watch.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace testsupport {

// Watches the X screen from a background thread while a test goes on. Each watcher first probes
// for a display and starts its thread only if there is one; the thread then opens a connection of
// its own and keeps asking for pixels, paced by the replies, until stop() is called. ScreenWatch
// keeps the colour changes of single points, AreaWatch the differing pictures of a rectangle. The
// results are shared under m_mutex, and the readers hand out copies.
ScreenWatch::ScreenWatch(QList<QPoint> points)
    : m_points(std::move(points)), m_changes(m_points.size())
{
    xcb_connection_t *probe = xcb_connect(nullptr, nullptr);
    m_connected = probe && !xcb_connection_has_error(probe);
    // A connection that failed must be released this way too.
    xcb_disconnect(probe);
    if (m_connected) {
        m_thread = std::thread([this] { watch(); });
    }
}

ScreenWatch::~ScreenWatch()
{
    // Destroying a std::thread that is still joinable would end the program.
    stop();
}

void ScreenWatch::stop()
{
    m_stop = true;
    // Not joinable when no display was found or after an earlier stop(), so calling this again
    // does no harm. Once it returns, the results no longer change.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

QList<ScreenWatch::Change> ScreenWatch::changesAt(int point) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // value() gives an empty list for a point out of range.
    return m_changes.value(point);
}

double ScreenWatch::longestGapMs() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_longestGapMs;
}

void ScreenWatch::watch()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QElapsedTimer clock;
    clock.start();
    qint64 lastLookNs = 0;
    QList<xcb_get_image_cookie_t> cookies(m_points.size());
    while (!m_stop) {
        // All points asked at once, so that one look costs one round trip.
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            cookies[i] = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                       qint16(m_points[i].x()), qint16(m_points[i].y()), 1, 1, ~0u);
        }
        // Every cookie is redeemed in the order it was sent; the lock is taken only after a reply
        // is in, so readers never wait for the X server.
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
                xcb_get_image_reply(connection, cookies[i], nullptr), &std::free);
            // A point without a full 32-bit pixel is left out of this look, and its history stays
            // as it was.
            if (!reply || xcb_get_image_data_length(reply.get()) < 4) {
                continue;
            }
            const quint8 *bytes = xcb_get_image_data(reply.get());
            const QRgb colour = qRgb(bytes[2], bytes[1], bytes[0]);
            const std::lock_guard<std::mutex> lock(m_mutex);
            QList<Change> &changes = m_changes[i];
            // The first colour seen is always kept, so a history starts with what the point showed
            // at first.
            if (changes.isEmpty() || changes.last().colour != colour) {
                changes.append({clock.elapsed(), colour});
            }
        }
        const qint64 nowNs = clock.nsecsElapsed();
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The first gap runs from the start of the clock. A look that ends 16,000,000 ns after the
        // last one counts as 16 ms.
        m_longestGapMs = std::max(m_longestGapMs, double(nowNs - lastLookNs) / 1e6);
        lastLookNs = nowNs;
    }
    xcb_disconnect(connection);
}

AreaWatch::AreaWatch(const QRect &area) : m_area(area)
{
    xcb_connection_t *probe = xcb_connect(nullptr, nullptr);
    m_connected = probe && !xcb_connection_has_error(probe);
    xcb_disconnect(probe);
    if (m_connected) {
        m_thread = std::thread([this] { watch(); });
    }
}

AreaWatch::~AreaWatch()
{
    stop();
}

void AreaWatch::stop()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

QList<AreaWatch::Frame> AreaWatch::frames() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

void AreaWatch::watch()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QElapsedTimer clock;
    clock.start();
    QByteArray last;
    while (!m_stop) {
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                              qint16(m_area.x()), qint16(m_area.y()),
                                              quint16(m_area.width()), quint16(m_area.height()),
                                              ~0u),
                                nullptr),
            &std::free);
        // The 24-bit visual's pixels come as 32 bits each, blue first.
        const qsizetype bytes = qsizetype(m_area.width()) * m_area.height() * 4;
        if (!reply || screen->root_depth != 24 || xcb_get_image_data_length(reply.get()) < bytes) {
            continue;
        }
        // A deep copy, because the reply is freed at the end of this round.
        const QByteArray now(reinterpret_cast<const char *>(xcb_get_image_data(reply.get())),
                             bytes);
        // Only a picture that differs from the last one becomes a frame, so a still screen adds
        // nothing.
        if (now == last) {
            continue;
        }
        last = now;
        // This QImage constructor only borrows the bytes of last, which the next change replaces;
        // copy() gives the frame pixels of its own.
        const QImage picture =
            QImage(reinterpret_cast<const uchar *>(last.constData()), m_area.width(),
                   m_area.height(), m_area.width() * 4, QImage::Format_RGB32)
                .copy();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.append({clock.elapsed(), picture});
    }
    xcb_disconnect(connection);
}

QString describe(const QList<ScreenWatch::Change> &changes)
{
    QStringList parts;
    for (const ScreenWatch::Change &c : changes) {
        // The mask drops the alpha byte, so opaque green, 0xff00ff00, after 12 ms reads "12 ms
        // #00ff00".
        parts.append(QStringLiteral("%1 ms #%2")
                         .arg(c.atMs)
                         .arg(c.colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace testsupport
