// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/message_box.h"

#include "platform/display.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace toolkit {

namespace {

// The smallest type among the window's own labels, and never below its own
// font: a message in smaller type than the window it speaks for is the
// first thing on the screen that nobody in the room can read.
QFont readableFont(const QWidget *parent)
{
    if (!parent) {
        return QApplication::font();
    }
    QFont font = parent->font();
    double points = font.pointSizeF();
    double smallestLabel = 0;
    for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const double size = label->font().pointSizeF();
        if (!label->text().isEmpty() && (smallestLabel == 0 || size < smallestLabel)) {
            smallestLabel = size;
        }
    }
    font.setPointSizeF(std::max(points, smallestLabel));
    return font;
}

// Room for the whole title beside the window manager's buttons and icon.
constexpr int TitleBarButtonsWidth = 140;

// A message box that takes its size and place from what can be seen, before
// it is put on the display: the toolkit's own box sizes itself by its
// screen, and a screen of no size (no active monitor for a moment) would
// leave it a window of no width, which the display never maps.
class PlacedMessageBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    void place()
    {
        const QRect area = platform::visibleArea(parentWidget() ? parentWidget() : this);
        const QSize wanted = sizeHint().boundedTo(area.size());
        if (width() < wanted.width() || height() < wanted.height()) {
            setFixedSize(wanted);
        }
        move(area.center() - QPoint(width() / 2, height() / 2));
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        place();
    }

    // The toolkit's box sizes itself again at each new layout, by its screen.
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            place();
        }
        return handled;
    }
};

} // namespace

void ModalMessageBox::showMessage(QWidget *parent, const QString &prompt)
{
    const QString title = QApplication::applicationDisplayName();
    PlacedMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    box.setFont(readableFont(parent));
    // Without its stock picture the button's text stands in the middle, with
    // the style's own margins on both sides.
    if (QAbstractButton *ok = box.button(QMessageBox::Ok)) {
        ok->setIcon(QIcon());
    }
    // The box makes itself only as wide as its text; a short message would
    // leave too little of the title bar for the program's name.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int titleWidth =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
        grid->addItem(new QSpacerItem(titleWidth + TitleBarButtonsWidth, 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // In the middle of what can be seen, whatever the parent's place (a
    // window that has not yet taken its maximized size, a display without a
    // monitor for a moment), and there again whenever the screens change
    // while the box waits: never off the screen while it holds the keyboard.
    const auto placeLater = [&box] { QTimer::singleShot(0, &box, [&box] { box.place(); }); };
    QObject::connect(qApp, &QGuiApplication::screenAdded, &box, placeLater);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &box, placeLater);
    for (QScreen *screen : QGuiApplication::screens()) {
        QObject::connect(screen, &QScreen::geometryChanged, &box, placeLater);
    }
    box.exec();
}

} // namespace toolkit
