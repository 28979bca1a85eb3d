#ifndef TOOLKIT_CONTROL_H
#define TOOLKIT_CONTROL_H

#include <QPointer>
#include <QWidget>

#include <stdexcept>

class QFont;

namespace toolkit {

// Thrown when a handler reaches a control whose widget is already gone, so
// that code running with errors ignored can drop the step and go on.
class ControlGone : public std::runtime_error
{
public:
    ControlGone() : std::runtime_error("control no longer exists") {}
};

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

    bool isVisible() const;
    void setVisible(bool visible);
    bool isEnabled() const;
    void setEnabled(bool enabled);
    void setRightToLeft(bool rightToLeft);
    void setFont(const QFont &font);
    void setFocus();
    bool hasFocus() const;

    bool exists() const { return !m_widget.isNull(); }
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
