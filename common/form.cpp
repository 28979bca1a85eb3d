/*
 * A top-level window that is loaded, shown and unloaded: showForm loads it first, closing it leads
 * to unload, and unloading the last loaded form ends the program. Drawing and inner sizes use a
 * cached twips scale, refreshed when the window is shown or changes screen. Caption, control box,
 * buttons and border each rebuild the window flags through applyWindowFlags.
 */
#include "common/form.h"

#include "common/colours.h"
#include "common/handler_call.h"
#include "common/program.h"
#include "common/timer.h"
#include "common/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace common {

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Qt no longer clears the background before painting, so paintEvent must fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_backColour = toQColor(SystemColourFlag | 15u);
    applyWindowFlags();
    m_twipsPerPixel = twipsPerPixel(this);
}

Form::~Form() = default;

void Form::load()
{
    if (m_loaded) {
        return;
    }
    // Set before formLoad runs, so a handler that calls load or showForm on this form does not
    // start loading again.
    m_loaded = true;
    formLoad();
}

void Form::showForm()
{
    load();
    // formLoad may have unloaded the form, which is then waiting for its deferred delete and must
    // not be shown.
    if (!m_loaded) {
        return;
    }
    // Placing and maximizing happen on the first show only; later shows leave the window as the
    // user left it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_startPosition == StartPosition::CentreScreen) {
            if (const QScreen *s = screen()) {
                const QRect area = s->availableGeometry();
                // On a 1920 by 1080 area at the origin, center() is (959, 539), so an 800 by 600
                // window goes to (559, 239). The frame is not counted in.
                move(area.center() - QPoint(width() / 2, height() / 2));
            }
        }
        if (m_startMaximized) {
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    show();
}

void Form::unload()
{
    // A formUnload that calls unload again, directly or by closing the window, returns here
    // instead of recursing.
    if (!m_loaded || m_unloading) {
        return;
    }
    m_unloading = true;
    formUnload();
    // Activate, Resize and Move test this flag, so events raised by the hiding below reach no
    // handler.
    m_loaded = false;
    // Nothing of this window may tick again, even before the deferred delete.
    for (Timer *timer : findChildren<Timer *>()) {
        timer->setEnabled(false);
        timer->onTimer({});
    }
    m_surface.stopRepaints();
    hide();
    deleteLater();

    bool anotherLoaded = false;
    // Hidden forms count as well: the test is isLoaded, not visibility, so a loaded form that is
    // not on screen keeps the program running.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<Form *>(w);
        if (form && form != this && form->isLoaded()) {
            anotherLoaded = true;
        }
    }
    if (!anotherLoaded) {
        endProgram();
    }
}

void Form::setCaption(const QString &caption)
{
    m_caption = caption;
    setWindowTitle(caption);
    applyWindowFlags();
}

void Form::setControlBox(bool controlBox)
{
    m_controlBox = controlBox;
    applyWindowFlags();
}

void Form::setMinMaxButtons(bool minButton, bool maxButton)
{
    m_minButton = minButton;
    m_maxButton = maxButton;
    applyWindowFlags();
}

void Form::setBorderStyle(BorderStyle style)
{
    m_border = style;
    applyWindowFlags();
}

void Form::setStartMaximized(bool maximized)
{
    m_startMaximized = maximized;
}

void Form::setStartPosition(StartPosition position)
{
    m_startPosition = position;
}

void Form::setInnerSize(float widthTwips, float heightTwips)
{
    resize(twipsToPixels(widthTwips, this), twipsToPixels(heightTwips, this));
}

void Form::setBackColour(quint32 colour)
{
    m_backColour = toQColor(colour);
    update();
}

void Form::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void Form::setRightToLeft(bool rightToLeft)
{
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

void Form::applyWindowFlags()
{
    // Read before setWindowFlags, which hides a visible window; without the show below, a changed
    // caption would make the form vanish.
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Window;
    if (m_caption.isEmpty() && !m_controlBox) {
        // No caption and no control box: a window without a title bar.
        flags |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint turns off the default title bar buttons, so just those added here
        // appear.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (m_minButton) {
                flags |= Qt::WindowMinimizeButtonHint;
            }
            // A maximize button needs a sizable border as well as maxButton; with another border
            // style it is left out.
            if (m_maxButton && m_border == BorderStyle::Sizable) {
                flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    setWindowFlags(flags);
    if (wasVisible) {
        show();
    }
}

float Form::outerLeft() const
{
    return float(pixelsToTwips(frameGeometry().x(), this));
}

float Form::outerWidth() const
{
    return float(pixelsToTwips(frameGeometry().width(), this));
}

float Form::outerHeight() const
{
    return float(pixelsToTwips(frameGeometry().height(), this));
}

float Form::innerWidth() const
{
    return float(width() * m_twipsPerPixel);
}

float Form::innerHeight() const
{
    return float(height() * m_twipsPerPixel);
}

void Form::clearDrawing()
{
    m_surface.clear();
}

void Form::setPixel(float xTwips, float yTwips, quint32 colour)
{
    // floor, not a cast, keeps points left of or above the window outside it: at 15 twips a pixel,
    // -1 becomes pixel -1 where a cast would give 0, and 29 becomes 1.
    m_surface.setPixel(std::floor(xTwips / m_twipsPerPixel), std::floor(yTwips / m_twipsPerPixel),
                       toRgb(colour));
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        m_twipsPerPixel = twipsPerPixel(this);
    }
    if (event->type() == QEvent::WindowActivate && m_loaded) {
        callHandler("Activate", [this] { formActivate(); });
    }
    if (event->type() == QEvent::Move && m_loaded && isVisible() && isMaximized()) {
        // A maximized window shown again after a hide is sized while it still stands where
        // it stood before maximizing; the window manager moves it into place only after
        // that. Resize runs again there, so that what it places by Left lands where it is.
        const bool handled = QWidget::event(event);
        callHandler("Resize", [this] { formResize(); });
        return handled;
    }
    return QWidget::event(event);
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The surface hears of the new size before formResize runs, so what the handler draws meets a
    // surface that already knows it.
    m_surface.windowResized();
    if (m_loaded) {
        callHandler("Resize", [this] { formResize(); });
    }
}

void Form::closeEvent(QCloseEvent *event)
{
    // Closing the window unloads it; the deferred delete destroys it.
    event->ignore();
    callHandler("Unload", [this] { unload(); });
}

void Form::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    // Painted from back to front: the colour first, then the picture unscaled at the top left
    // corner, then the drawn surface over both.
    painter.fillRect(area, m_backColour);
    if (!m_picture.isNull()) {
        painter.drawImage(QPoint(0, 0), m_picture);
    }
    m_surface.paint(painter, area);
}

} // namespace common
