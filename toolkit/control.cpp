// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/control.h"

#include "toolkit/twips.h"

#include <QFont>

#include <cmath>

namespace toolkit {

// Keeps a control's place and size in twips and carries them over to a widget it does not own. The
// setters store the values first, then place() maps them to pixels, and sizeChanged() lets a
// derived class react to a new size or font. The guarded pointer turns null when the widget is
// deleted, so calls that need it test exists() first.
Control::Control(QWidget *widget) : m_widget(widget) {}

QWidget *Control::widget() const
{
    return m_widget.data();
}

void Control::setLeft(float left)
{
    m_left = left;
    place();
}

void Control::setTop(float top)
{
    m_top = top;
    place();
}

void Control::setWidth(float width)
{
    // A NaN fails this comparison too and is kept as 0.
    m_width = width > 0 ? width : 0;
    place();
    sizeChanged();
}

void Control::setHeight(float height)
{
    m_height = height > 0 ? height : 0;
    place();
    sizeChanged();
}

void Control::setGeometry(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    // Runs once all four values are stored, so the widget never takes a half-changed geometry.
    place();
    sizeChanged();
}

void Control::place()
{
    if (!exists()) {
        return;
    }
    QWidget *w = widget();
    // Both edges are rounded, not the size, so that controls which touch in
    // twips also touch on the screen.
    const int x0 = twipsToPixels(m_left, w);
    const int y0 = twipsToPixels(m_top, w);
    // Added in double, so that the far edge is not first rounded to a float.
    const int x1 = twipsToPixels(double(m_left) + m_width, w);
    const int y1 = twipsToPixels(double(m_top) + m_height, w);
    w->setGeometry(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

bool Control::isVisible() const
{
    if (!exists()) {
        return false;
    }
    // Reads the widget's own hidden flag; QWidget::isVisible would also be false whenever the
    // window is not shown.
    return !widget()->isHidden();
}

void Control::setVisible(bool visible)
{
    if (!exists()) {
        return;
    }
    widget()->setVisible(visible);
}

bool Control::isEnabled() const
{
    if (!exists()) {
        return false;
    }
    return widget()->isEnabled();
}

void Control::setEnabled(bool enabled)
{
    if (!exists()) {
        return;
    }
    widget()->setEnabled(enabled);
}

void Control::setRightToLeft(bool rightToLeft)
{
    if (!exists()) {
        return;
    }
    widget()->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void Control::setFont(const QFont &font)
{
    if (!exists()) {
        return;
    }
    widget()->setFont(font);
    // An override of sizeChanged() that calls setFont() unconditionally would recurse without end.
    sizeChanged();
}

void Control::setFocus()
{
    if (!exists()) {
        return;
    }
    widget()->setFocus(Qt::OtherFocusReason);
}

bool Control::hasFocus() const
{
    if (!exists()) {
        return false;
    }
    // The window's own focus child, so that it also answers while the window
    // is not the active one.
    QWidget *w = widget();
    return w->window()->focusWidget() == w;
}

} // namespace toolkit
