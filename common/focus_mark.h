#ifndef COMMON_FOCUS_MARK_H
#define COMMON_FOCUS_MARK_H

#include <QFocusFrame>

namespace common {

// A thick ring around the control that has the keyboard focus in its window,
// yellow between two black lines, so that the operator sees it from the back
// of a hall on any back colour. It lies on the control's edge, over the
// control's own faint focus line, and takes no clicks. Screen readers do not
// list it among the window's controls.
class FocusMark final : public QFocusFrame
{
public:
    explicit FocusMark(QWidget *window);

    // How far the ring reaches to either side of the control's edge, in pixels.
    static constexpr int HalfWidth = 3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);

    QWidget *m_window = nullptr;
};

} // namespace common

#endif
