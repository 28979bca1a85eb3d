// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_CONTROL_H
#define TOOLKIT_CONTROL_H

#include "toolkit/box.h"

#include <QPointer>
#include <QWidget>

class QFont;

namespace toolkit {

// A control on a window: position and size in twips from the top-left corner
// of the window's inner area. The values are kept exactly as set, fractions
// included, and are never mirrored for right-to-left reading.
class Control
{
public:
    virtual ~Control() = default;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    void setLeft(float left);
    void setTop(float top);
    // A negative size cannot be shown; it is kept as 0.
    void setWidth(float width);
    void setHeight(float height);
    void setGeometry(float left, float top, float width, float height);
    void setGeometry(const Box &box) { setGeometry(box.left, box.top, box.width, box.height); }

    bool isVisible() const;
    void setVisible(bool visible);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    void setRightToLeft(bool rightToLeft);
    void setFont(const QFont &font);
    void setFocus();
    bool hasFocus() const;

    // A control whose widget has gone (deleted with its window, say) does
    // nothing and reads as empty: a handler that runs on reaches it safely.
    bool exists() const { return !m_widget.isNull(); }
    // Null once the widget has gone.
    QWidget *widget() const;

protected:
    explicit Control(QWidget *widget);
    // Re-maps the twips to pixels; called after every change of place or size.
    void place();
    virtual void sizeChanged() {}

private:
    QPointer<QWidget> m_widget;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
};

} // namespace toolkit

#endif
