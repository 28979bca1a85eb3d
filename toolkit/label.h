// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_LABEL_H
#define TOOLKIT_LABEL_H

#include "toolkit/control.h"

#include <QString>

#include <QtGlobal>

class QGraphicsOpacityEffect;
class QLabel;

namespace toolkit {

enum class Alignment { Left = 0, Right = 1, Centre = 2 };

// Absolute, so that a right-to-left control aligns where it is told to.
Qt::Alignment horizontalAlignment(Alignment alignment);

class Label : public Control
{
public:
    explicit Label(QWidget *form);

    // The whole caption; a very long one is shown cut to a readable length.
    QString caption() const;
    void setCaption(const QString &caption);
    // The caption, shown on the screen as `shown` (broken into lines, say).
    void setCaption(const QString &caption, const QString &shown);
    void setBackColour(quint32 colour);
    void setForeColour(quint32 colour);
    // A transparent label paints no back: the window and its dots show through.
    void setTransparent(bool transparent);
    void setBorderSingle(bool single);
    void setAlignment(Alignment alignment);
    // An autosized label fits its width and height to its caption; its left
    // and top edges stay where they are.
    void setAutoSize(bool autoSize);

    // The caption names the control for screen readers, as it names it on
    // the screen for everyone else.
    void setBuddy(Control &control);
    // A label that shows a result: screen readers meet it as a notification
    // and are not told of each caption of the show before the result, only
    // of the one that announce() hands them. A reader speaks that one once:
    // at once when the label is in sight, otherwise when it comes into sight.
    void setAnnouncedOnly();
    void announce();

    // A label that blinks: once it has been shown, hiding and showing it
    // again takes away and gives back its ink alone, so that those who listen
    // to the window are not told of every blink. Its visibility reads as set.
    void setBlinking();
    bool isVisible() const;
    void setVisible(bool visible);

    QLabel *label() const;

protected:
    void sizeChanged() override;

private:
    void fitToCaption();

    QString m_caption;
    bool m_autoSize = false;
    bool m_fitting = false;
    bool m_blinking = false;
    QGraphicsOpacityEffect *m_ink = nullptr;
};

} // namespace toolkit

#endif
