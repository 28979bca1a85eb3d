// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_FOCUS_MARK_H
#define TOOLKIT_FOCUS_MARK_H

#include <QFocusFrame>
#include <QRect>
#include <QRegion>
#include <QString>

class QPushButton;

namespace toolkit {

// A thick ring along the edge of the control that has the keyboard focus in
// its window, yellow between two black lines, so that the operator sees it
// from the back of a hall on any back colour. It lies inside the control, over
// its own faint focus line, so that nothing beside the control is covered,
// and takes no clicks. Where a button's caption reaches nearer the edge than
// the ring is wide (the hamza under an alef, the marks above a lam), the ring
// leaves room round the letters, so that none of them is covered. Screen
// readers do not list it among the controls.
class FocusMark final : public QFocusFrame
{
public:
    explicit FocusMark(QWidget *window);

    // How far the ring reaches in from the control's edge, in pixels.
    static constexpr int Width = 6;

    // The ring's pixels, in the mark's own coordinates.
    QRegion ring() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The pixels of a caption's letters that the ring keeps clear of, widened
    // by Clearance, and the rim round them.
    struct Letters
    {
        QRegion clear;
        QRegion rim;
    };
    // Between the ring and the letters, their softened edges included.
    static constexpr int Clearance = 2;

    static Letters captionLetters(const QPushButton *button);
    void follow(QWidget *focused);
    void keepClearOfCaption();

    QWidget *m_window = nullptr;
    // The focused control's letters, with what they were drawn from.
    Letters m_letters;
    QString m_lettersFrom;
};

} // namespace toolkit

#endif
