/*
 * Wraps a QLabel that can size itself to its caption. Changes of caption, border, size or the
 * auto-size setting all end in fitToCaption, which measures the label and sets its width and
 * height through Control.
 */
#include "common/label.h"

#include "common/colours.h"
#include "common/readable_text.h"
#include "common/twips.h"

#include <QLabel>

namespace common {

Label::Label(QWidget *form) : Control(new QLabel(form))
{
    QLabel *l = label();
    // Names are shown as typed, never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    setAlignment(Alignment::Left);
}

QLabel *Label::label() const
{
    return static_cast<QLabel *>(widget());
}

QString Label::caption() const
{
    return m_caption;
}

void Label::setCaption(const QString &caption)
{
    // Kept as given, so caption() returns the caller's text and not what readableText made of it.
    m_caption = caption;
    label()->setText(readableText(caption));
    fitToCaption();
}

void Label::setBackColour(quint32 colour)
{
    setWidgetColour(label(), QPalette::Window, colour);
}

void Label::setForeColour(quint32 colour)
{
    setWidgetColour(label(), QPalette::WindowText, colour);
}

void Label::setTransparent(bool transparent)
{
    // The back colour stays in the palette and shows again once transparency is turned off.
    label()->setAutoFillBackground(!transparent);
}

void Label::setBorderSingle(bool single)
{
    QLabel *l = label();
    l->setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
    l->setLineWidth(1);
    fitToCaption();
}

Qt::Alignment horizontalAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Right:
        // Without AlignAbsolute, Qt swaps left and right in a right-to-left layout.
        return Qt::AlignRight | Qt::AlignAbsolute;
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

void Label::setAlignment(Alignment alignment)
{
    label()->setAlignment(horizontalAlignment(alignment) | Qt::AlignTop);
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    // Wrapping is off while auto-sizing, so the size hint follows the full line. Turning auto-size
    // off brings wrapping back but leaves the last size.
    label()->setWordWrap(!autoSize);
    fitToCaption();
}

void Label::sizeChanged()
{
    fitToCaption();
}

void Label::fitToCaption()
{
    if (!m_autoSize || m_fitting) {
        return;
    }
    // Setting the width or height may come back here through sizeChanged; the flag stops that
    // second round.
    m_fitting = true;
    QLabel *l = label();
    const QSize hint = l->sizeHint();
    Control::setWidth(float(pixelsToTwips(hint.width(), l)));
    Control::setHeight(float(pixelsToTwips(hint.height(), l)));
    m_fitting = false;
}

} // namespace common
