#include "toolkit/label.h"

#include "toolkit/accessibility.h"
#include "toolkit/colours.h"
#include "values/readable_text.h"
#include "toolkit/twips.h"

#include <QAccessible>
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
    m_caption = caption;
    label()->setText(values::readableText(caption));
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
    m_fitting = true;
    QLabel *l = label();
    const QSize hint = l->sizeHint();
    Control::setWidth(float(pixelsToTwips(hint.width(), l)));
    Control::setHeight(float(pixelsToTwips(hint.height(), l)));
    m_fitting = false;
}

void Label::setBuddy(Control &control)
{
    label()->setBuddy(control.widget());
}

namespace {

// A label with a name of its own keeps the toolkit from reporting every
// caption as a new name; a blank one is what an empty label reads as.
void nameAfterCaption(QLabel *label)
{
    label->setAccessibleName(label->text().isEmpty() ? QStringLiteral(" ") : label->text());
}

} // namespace

void Label::setAnnouncedOnly()
{
    describeAsNotification(label());
    nameAfterCaption(label());
}

void Label::announce()
{
    QLabel *l = label();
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
