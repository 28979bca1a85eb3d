// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/button.h"

#include "toolkit/handler_call.h"

#include <QKeyEvent>
#include <QPushButton>

namespace toolkit {

namespace {

// Enter presses the focused button, as Space does. No button is the window's
// default one: Enter elsewhere, in a text box say, presses nothing.
class EnterPresses final : public QObject
{
public:
    // The button is the filter's parent and deletes it, so m_button stays valid as long as the
    // filter lives.
    explicit EnterPresses(QPushButton *button) : QObject(button), m_button(button) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The keypad's Enter carries the keypad modifier, which is masked out; with Ctrl,
            // Shift or Alt the key goes on to the button unhandled.
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain) {
                // Holding the key clicks once: its repeats are swallowed without another click.
                if (!key->isAutoRepeat()) {
                    m_button->click();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton *m_button;
};

} // namespace

Button::Button(QWidget *form) : Control(new QPushButton(form))
{
    button()->setAutoDefault(false);
    button()->installEventFilter(new EnterPresses(button()));
}

QPushButton *Button::button() const
{
    return static_cast<QPushButton *>(widget());
}

QString Button::caption() const
{
    if (!exists()) {
        return {};
    }
    return button()->text();
}

void Button::setCaption(const QString &caption)
{
    if (!exists()) {
        return;
    }
    button()->setText(caption);
}

void Button::onClick(std::function<void()> handler)
{
    // Needs an existing button, as nothing checks for it here. Each call adds a handler beside the
    // earlier ones, and the connection ends with the button.
    QObject::connect(button(), &QPushButton::clicked, button(),
                     [handler = std::move(handler)] { callHandler("Click", handler); });
}

void Button::click()
{
    if (!exists()) {
        return;
    }
    // Qt ignores this on a disabled button, so the handler does not run then.
    button()->click();
}

} // namespace toolkit
