// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_DRAWING_SURFACE_H
#define TOOLKIT_DRAWING_SURFACE_H

#include <QImage>
#include <QRect>
#include <QTimer>

class QPainter;
class QWidget;

namespace toolkit {

// The dots drawn on a window, beneath its controls, in the window's pixels.
// The picture is made with the first dot (a window that never draws one does
// not pay for a screen-sized picture) and grows with the window.
class DrawingSurface
{
public:
    explicit DrawingSurface(QWidget *window);
    Q_DISABLE_COPY_MOVE(DrawingSurface)

    void clear();
    // A dot outside the window, or at no place at all (NaN), is ignored.
    void setPixel(double x, double y, QRgb rgb);
    void windowResized();
    // Repaints nothing more, even what is already drawn.
    void stopRepaints();

    void paint(QPainter &painter, const QRect &area) const;
    const QImage &image() const { return m_image; }

private:
    void grow();
    void repaintDots();
    void repaintSoon();

    QWidget *m_window;
    QImage m_image;
    QRect m_dirty;
    // Dots are repainted at the display's pace, not one repaint per dot:
    // a repaint per dot would be painted at once and slow the noise tenfold.
    QTimer m_repaintTimer;
};

} // namespace toolkit

#endif
