// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/drawing_surface.h"

#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace toolkit {

DrawingSurface::DrawingSurface(QWidget *window) : m_window(window)
{
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(16);
    QObject::connect(&m_repaintTimer, &QTimer::timeout, &m_repaintTimer, [this] { repaintDots(); });
}

void DrawingSurface::clear()
{
    if (!m_image.isNull()) {
        m_image.fill(Qt::transparent);
    }
    // Shown at the display's pace, like the dots: the pixel noise clears the
    // window some forty times a second, and a repaint for each would be one
    // more full paint between two frames.
    m_dirty = m_window->rect();
    repaintSoon();
}

void DrawingSurface::setPixel(double px, double py, QRgb rgb)
{
    // Written so that a NaN place fails too: it has no pixel, and turning it
    // into an int is undefined.
    if (!(px >= 0) || !(py >= 0)) {
        return;
    }
    // The surface is grown only when a dot falls beyond it, not looked at
    // against the window's size for every dot.
    if (px >= m_image.width() || py >= m_image.height()) {
        grow();
        if (px >= m_image.width() || py >= m_image.height()) {
            return;
        }
    }
    const int x = int(px);
    const int y = int(py);
    reinterpret_cast<QRgb *>(m_image.scanLine(y))[x] = rgb;
    m_dirty |= QRect(x, y, 1, 1);
    repaintSoon();
}

void DrawingSurface::windowResized()
{
    if (!m_image.isNull()) {
        grow();
    }
}

void DrawingSurface::stopRepaints()
{
    m_repaintTimer.stop();
}

void DrawingSurface::paint(QPainter &painter, const QRect &area) const
{
    if (!m_image.isNull()) {
        painter.drawImage(area, m_image, area);
    }
}

void DrawingSurface::repaintSoon()
{
    if (!m_repaintTimer.isActive()) {
        m_repaintTimer.start();
    }
}

void DrawingSurface::repaintDots()
{
    if (!m_dirty.isNull()) {
        // Only where the dots can be seen: beneath a button or a text box
        // they stay hidden, and repainting those controls for every frame of
        // the noise would cost more than the dots. Transparent labels let the
        // dots show through, so they are repainted with them.
        QRegion region(m_dirty);
        for (QWidget *child : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const bool seeThrough = qobject_cast<QLabel *>(child) && !child->autoFillBackground();
            if (child->isVisible() && !seeThrough) {
                region -= child->geometry();
            }
        }
        m_window->update(region);
        m_dirty = {};
    }
}

void DrawingSurface::grow()
{
    const int width = m_window->width();
    const int height = m_window->height();
    if (m_image.width() >= width && m_image.height() >= height) {
        return;
    }
    QImage grown(std::max(width, m_image.width()), std::max(height, m_image.height()),
                 QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(grown);
}

} // namespace toolkit
