/*
 * Lets screen readers treat plain widgets as buttons and gives RowsView its own accessible
 * interface. describeAsButton attaches a PressAction to the widget as a child; when Qt asks for
 * the widget's interface, accessibleControl finds that child and wraps the widget in a
 * PressableAccessible, whose press action calls the stored function after a short delay.
 */
#include "common/accessibility.h"

#include "common/rows_view.h"
#include "common/rows_view_accessible.h"

#include <QAccessibleWidget>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace common {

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
                                   // The action may be deleted during the delay; the QPointer is
                                   // then null and nothing is pressed.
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

// Qt offers an object's class names from the most derived upwards, so a subclass gets here under
// its base's name too. Returning null leaves the object to other factories and to Qt's defaults.
QAccessibleInterface *accessibleControl(const QString &className, QObject *object)
{
    if (className == QLatin1String("QAbstractScrollArea")) {
        if (auto *view = dynamic_cast<RowsView *>(object)) {
            return makeRowsViewAccessible(view);
        }
        return nullptr;
    }
    if (className == QLatin1String("QWidget")) {
        auto *widget = static_cast<QWidget *>(object);
        for (const QObject *child : widget->children()) {
            // PressAction has no Q_OBJECT macro, so qobject_cast could not tell it apart;
            // dynamic_cast can. The first such child wins.
            if (const auto *action = dynamic_cast<const PressAction *>(child)) {
                return new PressableAccessible(widget, *action);
            }
        }
    }
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    // Keeps the factory from being registered again at each describeAsButton call.
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&accessibleControl);
    }
}

void describeAsButton(QWidget *widget, std::function<void()> press)
{
    installAccessibleControls();
    new PressAction(widget, std::move(press));
}

} // namespace common
