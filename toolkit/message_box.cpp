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

// The box with the given buttons, until one of them (or Escape) ends it.
QMessageBox::StandardButton runBox(QWidget *parent, const QString &prompt,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton escape)
{
    const QString title = QApplication::applicationDisplayName();
    PlacedMessageBox box(QMessageBox::NoIcon, title, prompt, buttons, parent);
    box.setLayoutDirection(Qt::RightToLeft);
    box.setFont(readableFont(parent));
    box.setEscapeButton(escape);
    // Without their stock pictures the buttons' texts stand in the middle,
    // with the style's own margins on both sides.
    for (QAbstractButton *button : box.buttons()) {
        button->setIcon(QIcon());
    }
    if (QAbstractButton *yes = box.button(QMessageBox::Yes)) {
        yes->setText(YesCaption);
    }
    if (QAbstractButton *no = box.button(QMessageBox::No)) {
        no->setText(NoCaption);
        // Enter alone does not say yes to what cannot be undone.
        box.setDefaultButton(QMessageBox::No);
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
    return box.standardButton(box.clickedButton());
}

} // namespace

const QString YesCaption = QStringLiteral("نعم");
const QString NoCaption = QStringLiteral("لا");

void ModalMessageBox::showMessage(QWidget *parent, const QString &prompt)
{
    runBox(parent, prompt, QMessageBox::Ok, QMessageBox::Ok);
}

bool ModalMessageBox::askYesNo(QWidget *parent, const QString &question)
{
    return runBox(parent, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace toolkit
