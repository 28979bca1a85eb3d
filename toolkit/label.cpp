// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/label.h"

#include "toolkit/accessibility.h"
#include "toolkit/colours.h"
#include "toolkit/twips.h"
#include "values/readable_text.h"
#include "values/shown_name.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace toolkit {

Label::Label(QWidget *form) : Control(new QLabel(form))
{
    QLabel *l = label();
    // Names are shown as typed, never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    setAlignment(Alignment::Left);
}

// The cast is unchecked; it holds because the constructor hands Control a QLabel.
QLabel *Label::label() const
{
    return static_cast<QLabel *>(widget());
}

QString Label::caption() const
{
    if (!exists()) {
        return {};
    }
    return m_caption;
}

void Label::setCaption(const QString &caption)
{
    if (!exists()) {
        return;
    }
    m_caption = caption;
    label()->setText(values::shownText(caption));
    fitToCaption();
}

void Label::setCaption(const QString &caption, const QString &shown)
{
    if (!exists()) {
        return;
    }
    m_caption = caption;
    label()->setText(shown);
    fitToCaption();
}

void Label::setBackColour(quint32 colour)
{
    if (!exists()) {
        return;
    }
    // Window is the role that the automatic background fill paints with, so a transparent label
    // keeps this colour but does not show it until it is made opaque again.
    setWidgetColour(label(), QPalette::Window, colour);
}

void Label::setForeColour(quint32 colour)
{
    if (!exists()) {
        return;
    }
    setWidgetColour(label(), QPalette::WindowText, colour);
}

void Label::setTransparent(bool transparent)
{
    if (!exists()) {
        return;
    }
    label()->setAutoFillBackground(!transparent);
}

void Label::setBorderSingle(bool single)
{
    if (!exists()) {
        return;
    }
    QLabel *l = label();
    l->setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
    l->setLineWidth(1);
    // The frame is part of the size hint, so an autosized label has to be measured again.
    fitToCaption();
}

Qt::Alignment horizontalAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Left:
        break;
    }
    // Left ends here, as would a value outside the enum. Centre has no side to mirror and so needs
    // no AlignAbsolute.
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

void Label::setAlignment(Alignment alignment)
{
    if (!exists()) {
        return;
    }
    label()->setAlignment(horizontalAlignment(alignment) | Qt::AlignTop);
}

void Label::setAutoSize(bool autoSize)
{
    if (!exists()) {
        return;
    }
    m_autoSize = autoSize;
    // With wrapping on, the hint would describe a wrapped block; with it off, lines end only at
    // the text's own line feeds.
    label()->setWordWrap(!autoSize);
    fitToCaption();
}

void Label::sizeChanged()
{
    if (!exists()) {
        return;
    }
    fitToCaption();
}

void Label::fitToCaption()
{
    if (!exists()) {
        return;
    }
    if (!m_autoSize || m_fitting) {
        return;
    }
    // A size change reported while the two calls below run comes back through sizeChanged(); the
    // flag makes that inner call return at once. The hint is read once beforehand, so both sides
    // come from the same measurement.
    m_fitting = true;
    QLabel *l = label();
    const QSize hint = l->sizeHint();
    Control::setWidth(float(pixelsToTwips(hint.width(), l)));
    Control::setHeight(float(pixelsToTwips(hint.height(), l)));
    m_fitting = false;
}

void Label::setBuddy(Control &control)
{
    if (!exists()) {
        return;
    }
    label()->setBuddy(control.widget());
}

namespace {

// A label with a name of its own keeps the toolkit from reporting every
// caption as a new name; a blank one is what an empty label reads as. A name
// on show is told without the isolate that keeps it in its reading order.
void nameAfterCaption(QLabel *label)
{
    const QString text = values::withoutIsolate(label->text());
    label->setAccessibleName(text.isEmpty() ? QStringLiteral(" ") : text);
}

} // namespace

void Label::setAnnouncedOnly()
{
    if (!exists()) {
        return;
    }
    describeAsNotification(label());
    nameAfterCaption(label());
}

// Sets only the flag; the effect is made at the first setVisible(true) that follows.
void Label::setBlinking()
{
    m_blinking = true;
}

bool Label::isVisible() const
{
    // While blinking, the widget itself stays shown, so the opacity is what tells whether the
    // label was last set visible.
    if (m_ink) {
        return m_ink->opacity() > 0;
    }
    return Control::isVisible();
}

void Label::setVisible(bool visible)
{
    if (!exists()) {
        return;
    }
    // For a blinking label, setVisible(false) before any showing really hides the widget; the
    // first true shows it and creates the ink at opacity 1; a later false only sets the opacity to
    // 0, and the next true sets it back to 1.
    if (!m_blinking || (!m_ink && !visible)) {
        Control::setVisible(visible);
        return;
    }
    if (!m_ink) {
        // The first showing is told as ever; from then on only the ink blinks.
        Control::setVisible(true);
        m_ink = new QGraphicsOpacityEffect(label());
        m_ink->setOpacity(1);
        // The label takes ownership of the effect, so m_ink is not deleted here.
        label()->setGraphicsEffect(m_ink);
        return;
    }
    m_ink->setOpacity(visible ? 1 : 0);
}

void Label::announce()
{
    if (!exists()) {
        return;
    }
    QLabel *l = label();
    // The name is set before the events go out, so that a reader answering them finds the new
    // caption.
    nameAfterCaption(l);
    // A hidden label is told by its own showing; one in sight is shown to the
    // reader anew. The alert is for the bridges that speak alerts.
    if (l->isVisible()) {
        QAccessibleEvent shown(l, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        QAccessibleEvent alert(l, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

} // namespace toolkit
