#ifndef COMMON_BUTTON_H
#define COMMON_BUTTON_H

#include "common/control.h"

#include <functional>

class QPushButton;

namespace common {

class Button : public Control
{
public:
    explicit Button(QWidget *form);

    QString caption() const;
    void setCaption(const QString &caption);
    void onClick(std::function<void()> handler);
    // Clicks it as the operator would, running its Click handler.
    void click();

    QPushButton *button() const;
};

} // namespace common

#endif
