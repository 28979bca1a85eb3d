// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/accessibility.h"

#include "toolkit/text_box_accessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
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

class WindowMark final : public QObject
{
public:
    explicit WindowMark(QObject *window) : QObject(window) {}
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
    if (className == QLatin1String("QLineEdit")) {
        return new TextBoxAccessible(static_cast<QLineEdit *>(object));
    }
    if (className == QLatin1String("QWidget")) {
        auto *widget = static_cast<QWidget *>(object);
        if (const auto *action = markOf<PressAction>(widget)) {
            return new PressableAccessible(widget, *action);
        }
        if (markOf<WindowMark>(widget)) {
            return new QAccessibleWidget(widget, QAccessible::Window);
        }
    }
    return nullptr;
}

// The toolkit may have described the object already, as it describes it
// itself (a label describes itself whenever its caption changes, whether or
// not a reader listens yet): it is made anew, as described here, when it is
// next asked for.
void forgetDescription(QObject *object)
{
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object)));
}

bool isDot(QChar c)
{
    return c == u'.' || c == QChar(0x2026);
}

qsizetype withoutTrailingBlanks(const QString &text, qsizetype end)
{
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return end;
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
    forgetDescription(label);
}

void describeAsWindow(QWidget *window)
{
    installAccessibleControls();
    if (markOf<WindowMark>(window)) {
        return;
    }
    new WindowMark(window);
    forgetDescription(window);
}

void describeAsTextBox(QLineEdit *box)
{
    installAccessibleControls();
    forgetDescription(box);
}

QString spokenCaption(const QString &caption)
{
    // An ellipsis or a run of full stops at the end, the blanks around it
    // too; a sentence's one full stop is no decoration, and a reader does not
    // speak it.
    const qsizetype end = withoutTrailingBlanks(caption, caption.size());
    qsizetype dots = end;
    while (dots > 0 && isDot(caption.at(dots - 1))) {
        --dots;
    }
    const bool decorative = end - dots >= 2 || (end - dots == 1 && caption.at(dots) != u'.');
    const qsizetype words = withoutTrailingBlanks(caption, dots);
    // A caption of dots alone is no decoration either.
    return decorative && words > 0 ? caption.first(words) : caption;
}

void describeAsButton(QWidget *widget, std::function<void()> press)
{
    installAccessibleControls();
    new PressAction(widget, std::move(press));
}

} // namespace toolkit
