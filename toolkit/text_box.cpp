/*
 * Wraps a QLineEdit as a Control and shows its key presses to a handler as character codes. The
 * constructor puts an event filter on the line edit, and onKeyPress later gives that filter its
 * handler. Once exists() is false, text() gives an empty string and the setters do nothing.
 */
#include "toolkit/text_box.h"

#include "toolkit/colours.h"
#include "toolkit/handler_call.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace toolkit {

class TextBox::KeyFilter final : public QObject
{
public:
    explicit KeyFilter(QObject *parent) : QObject(parent) {}

    std::function<void(int)> handler;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && handler) {
            const int code = characterCode(static_cast<QKeyEvent *>(event));
            if (code != 0) {
                callHandler("KeyPress", [&] { handler(code); });
            }
        }
        // The base filter returns false, so the key goes on to the line edit after the handler has
        // run.
        return QObject::eventFilter(watched, event);
    }

private:
    static int characterCode(const QKeyEvent *event)
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return EnterKey;
        case Qt::Key_Backspace:
            return BackspaceKey;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
        }
        const QString text = event->text();
        // Shift alone carries no text and gives 0, which calls no handler; "A" gives 65. Of a
        // longer text only the first UTF-16 unit counts.
        return text.isEmpty() ? 0 : int(text.front().unicode());
    }
};

TextBox::TextBox(QWidget *form) : Control(new QLineEdit(form))
{
    // The line edit is the filter's parent and deletes it.
    m_filter = new KeyFilter(lineEdit());
    lineEdit()->installEventFilter(m_filter);
}

QLineEdit *TextBox::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

QString TextBox::text() const
{
    if (!exists()) {
        return {};
    }
    return lineEdit()->text();
}

void TextBox::setText(const QString &text)
{
    if (!exists()) {
        return;
    }
    lineEdit()->setText(text);
}

void TextBox::setForeColour(quint32 colour)
{
    if (!exists()) {
        return;
    }
    setWidgetColour(lineEdit(), QPalette::Text, colour);
}

void TextBox::setAlignment(Alignment alignment)
{
    if (!exists()) {
        return;
    }
    lineEdit()->setAlignment(horizontalAlignment(alignment) | Qt::AlignVCenter);
}

void TextBox::onKeyPress(std::function<void(int)> handler)
{
    m_filter->handler = std::move(handler);
}

} // namespace toolkit
