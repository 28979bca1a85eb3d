// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_FOCUS_MARK_H
#define TOOLKIT_FOCUS_MARK_H

#include <QFocusFrame>

namespace toolkit {

// A thick ring along the edge of the control that has the keyboard focus in
// its window, yellow between two black lines, so that the operator sees it
// from the back of a hall on any back colour. It lies inside the control, over
// its own faint focus line, so that nothing beside the control is covered,
// and takes no clicks. Screen readers do not list it among the controls.
class FocusMark final : public QFocusFrame
{
public:
    explicit FocusMark(QWidget *window);

    // How far the ring reaches in from the control's edge, in pixels.
    static constexpr int Width = 6;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);

    QWidget *m_window = nullptr;
};

} // namespace toolkit

#endif
