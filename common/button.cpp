#include "common/button.h"

#include "common/handler_call.h"

#include <QPushButton>

namespace common {

Button::Button(QWidget *form) : Control(new QPushButton(form))
{
    // Enter on a focused button starts nothing; only a click or Space does.
    button()->setAutoDefault(false);
}

QPushButton *Button::button() const
{
    return static_cast<QPushButton *>(widget());
}

QString Button::caption() const
{
    return button()->text();
}

void Button::setCaption(const QString &caption)
{
    button()->setText(caption);
}

void Button::onClick(std::function<void()> handler)
{
    QObject::connect(button(), &QPushButton::clicked, button(),
                     [handler = std::move(handler)] { callHandler("Click", handler); });
}

void Button::click()
{
    button()->click();
}

} // namespace common
