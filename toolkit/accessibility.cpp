// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace toolkit {

namespace {

constexpr int PressDelayMs = 100;

// Rides on the widget that it describes, so that it goes with it.
class PressAction final : public QObject
{
public:
    PressAction(QWidget *widget, std::function<void()> press)
        : QObject(widget), m_press(std::move(press))
    {
    }

    void press() const
    {
        if (m_press) {
            m_press();
        }
    }

private:
    std::function<void()> m_press;
};

class PressableAccessible final : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget *widget, const PressAction &action)
        : QAccessibleWidget(widget, QAccessible::Button), m_action(&action)
    {
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction()) {
            // As the toolkit's own buttons are pressed by a reader: the click comes a moment
            // later, once the reader has had its answer, even when the click ends the program.
            QTimer::singleShot(PressDelayMs, widget(),
                               [action = QPointer<const PressAction>(m_action)] {
                                   if (action) {
                                       action->press();
                                   }
                               });
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QPointer<const PressAction> m_action;
};

class NotificationMark final : public QObject
{
public:
    explicit NotificationMark(QObject *label) : QObject(label) {}
};

class NotificationAccessible final : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty()) {
            return static_cast<QLabel *>(widget())->text();
        }
        return own;
    }
};

template <class Mark> const Mark *markOf(const QObject *object)
{
    for (const QObject *child : object->children()) {
        if (const auto *mark = dynamic_cast<const Mark *>(child)) {
            return mark;
        }
    }
    return nullptr;
}

QAccessibleInterface *accessibleControl(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLabel")) {
        if (markOf<NotificationMark>(object)) {
            return new NotificationAccessible(static_cast<QLabel *>(object));
        }
        return nullptr;
    }
    if (className == QLatin1String("QWidget")) {
        auto *widget = static_cast<QWidget *>(object);
        if (const auto *action = markOf<PressAction>(widget)) {
            return new PressableAccessible(widget, *action);
        }
    }
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&accessibleControl);
    }
}

void describeAsNotification(QWidget *label)
{
    installAccessibleControls();
    if (markOf<NotificationMark>(label)) {
        return;
    }
    new NotificationMark(label);
    // A reader may have met the label already, as a plain one: it is made
    // anew, as a notification, when it is next asked for.
    if (QAccessible::isActive()) {
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(label)));
    }
}

void describeAsButton(QWidget *widget, std::function<void()> press)
{
    installAccessibleControls();
    new PressAction(widget, std::move(press));
}

} // namespace toolkit
