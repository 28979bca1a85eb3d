// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/form.h"

#include "platform/display.h"
#include "toolkit/accessibility.h"
#include "toolkit/colours.h"
#include "toolkit/focus_mark.h"
#include "toolkit/handler_call.h"
#include "toolkit/program_end.h"
#include "toolkit/timer.h"
#include "toolkit/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace toolkit {

namespace {

// The window whose Load is under way, and the one whose Unload is, if any.
Form *s_opening = nullptr;
Form *s_closing = nullptr;

// However the first frame goes, the desktop behind is never kept covered
// for longer than this.
constexpr int LongestCoverMs = 500;
// How long a cover stays after the first painting under it.
constexpr int CoverAfterPaintMs = 30;

// Marks a window as the one opening or closing for as long as its handler
// runs, however it ends.
class HandlerScope
{
public:
    HandlerScope(Form *&slot, Form *form) : m_slot(slot), m_outer(slot) { m_slot = form; }
    ~HandlerScope() { m_slot = m_outer; }
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;

private:
    Form *&m_slot;
    Form *m_outer;
};

} // namespace

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{
    describeAsWindow(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_backColour = toQColor(SystemButtonFace);
    m_coverTimer.setSingleShot(true);
    m_coverTimer.setInterval(LongestCoverMs);
    connect(&m_coverTimer, &QTimer::timeout, this, [this] { m_cover.reset(); });
    m_centreTimer.setInterval(20);
    connect(&m_centreTimer, &QTimer::timeout, this, &Form::centreFrame);
    applyWindowFlags();
    m_twipsPerPixel = twipsPerPixel(this);
    new FocusMark(this);
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &Form::screensChanged,
                Qt::QueuedConnection);
    };
    for (QScreen *screen : QGuiApplication::screens()) {
        watch(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        QTimer::singleShot(0, this, &Form::screensChanged);
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &Form::screensChanged,
            Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &Form::screensChanged,
            Qt::QueuedConnection);
}

void Form::screensChanged()
{
    keepInSight();
    // The window may stand where it stood while its screen has moved under
    // it: what Resize places by Left follows the screen.
    if (m_loaded && isVisible()) {
        callHandler("Resize", [this] { formResize(); });
    }
}

void Form::keepInSight()
{
    if (!isVisible() || isMaximized() || isFullScreen()) {
        return;
    }
    const QRect area = platform::visibleArea(this);
    const QRect frame = frameGeometry();
    if (!area.contains(frame)) {
        move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
}

Form::~Form()
{
    if (s_opening == this) {
        s_opening = nullptr;
    }
    if (s_closing == this) {
        s_closing = nullptr;
    }
}

void Form::load()
{
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    const HandlerScope opening(s_opening, this);
    formLoad();
}

void Form::showForm()
{
    load();
    if (!m_loaded) {
        return;
    }
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (m_startPosition == StartPosition::CentreScreen) {
            m_startScreen = startScreen();
            if (m_startScreen) {
                setScreen(m_startScreen);
            }
            const QRect area = platform::visibleArea(m_startScreen.data());
            move(area.center() - QPoint(width() / 2, height() / 2));
            m_centreTries = 0;
            m_centreTimer.start();
        }
        if (m_startMaximized) {
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    show();
}

void Form::centreFrame()
{
    const QRect frame = frameGeometry();
    if (isMaximized() || ++m_centreTries > 50) {
        m_centreTimer.stop();
        return;
    }
    if (!isVisible() || frame.size() == size()) {
        return;
    }
    m_centreTimer.stop();
    const QPoint centre =
        (m_startScreen ? platform::visibleArea(m_startScreen.data()) : platform::visibleArea(this))
            .center();
    move(centre - QPoint(frame.width() / 2, frame.height() / 2));
}

QScreen *Form::startScreen() const
{
    if (m_opensOver) {
        return platform::screenOf(m_opensOver);
    }
    return QGuiApplication::primaryScreen();
}

void Form::setVisible(bool visible)
{
    if (isWindow() && visible != isVisible()) {
        if (!visible && s_opening && s_opening != this && !s_opening->isVisible()) {
            s_opening->coverUntilFirstFrame(frameGeometry());
            keepReturnFrame();
        }
        if (visible && s_closing && s_closing != this) {
            s_closing->m_revealed = this;
            // The display fills the window with it the moment it maps it again.
            platform::setScreenBackPicture(this, m_returnFrame);
        }
    }
    QWidget::setVisible(visible);
}

void Form::keepReturnFrame()
{
    // Drawn once the handler that hid the window is done with it (the draw
    // sets the winner after the draw window has opened), and before the
    // window manager has taken the window's maximized size away: it is the
    // frame that the window shows when it comes back, where it stood.
    m_returnFrame = {};
    m_returnGeometry = geometry();
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() && geometry() == m_returnGeometry) {
            m_returnFrame = grab().toImage();
        }
    });
}

void Form::coverUntilFirstFrame(const QRect &area)
{
    if (m_cover) {
        m_returnFrame = {};
        return;
    }
    m_coverSize = m_returnFrame.isNull() ? area.size() : m_returnGeometry.size();
    m_cover = std::make_unique<platform::ScreenCover>(area, m_backColour, firstFrame(area));
    m_coverTimer.start();
}

QImage Form::firstFrame(const QRect &area)
{
    if (!m_returnFrame.isNull()) {
        QImage frame(area.size(), QImage::Format_RGB32);
        frame.fill(m_backColour);
        QPainter painter(&frame);
        painter.drawImage(m_returnGeometry.topLeft() - area.topLeft(), m_returnFrame);
        painter.end();
        m_returnFrame = {};
        return frame;
    }
    // A window that is about to fill the area takes its size already, so
    // that its controls stand where they will; it is drawn as it will show.
    if (!isVisible() && size() != area.size()) {
        resize(area.size());
    }
    if (size() != area.size()) {
        return {};
    }
    return grab().toImage();
}

void Form::unload()
{
    if (!m_loaded || m_unloading) {
        return;
    }
    m_unloading = true;
    {
        const HandlerScope closing(s_closing, this);
        formUnload();
    }
    m_loaded = false;
    // Nothing of this window may tick again, even before the deferred delete.
    for (Timer *timer : findChildren<Timer *>()) {
        timer->setEnabled(false);
        timer->onTimer({});
    }
    m_surface.stopRepaints();
    m_cover.reset();
    // The window shown again in its place (the main window after a draw)
    // takes a moment to come back through the window manager.
    if (m_revealed && m_revealed->isVisible() && isVisible()) {
        m_revealed->coverUntilFirstFrame(frameGeometry());
    }
    hide();
    deleteLater();

    bool anotherLoaded = false;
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

void Form::setOpensOver(const QWidget &window)
{
    m_opensOver = &window;
}

void Form::setInnerSize(float widthTwips, float heightTwips)
{
    resize(twipsToPixels(widthTwips, this), twipsToPixels(heightTwips, this));
}

void Form::setBackColour(quint32 colour)
{
    m_backColour = toQColor(colour);
    platform::setScreenBackColour(this, m_backColour);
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
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Window;
    if (m_caption.isEmpty() && !m_controlBox) {
        // No caption and no control box: a window without a title bar.
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (m_minButton) {
                flags |= Qt::WindowMinimizeButtonHint;
            }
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
    const QScreen *screen = platform::screenOf(this);
    const int screenLeft = screen ? screen->geometry().x() : 0;
    return float(pixelsToTwips(frameGeometry().x() - screenLeft, this));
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
    m_surface.setPixel(std::floor(xTwips / m_twipsPerPixel), std::floor(yTwips / m_twipsPerPixel),
                       toRgb(colour));
}

bool Form::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) {
        m_twipsPerPixel = twipsPerPixel(this);
    }
    if (event->type() == QEvent::WinIdChange) {
        platform::setScreenBackColour(this, m_backColour);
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
    // All of it, whatever the toolkit asks for: a window shown again is first
    // put up at its normal size, and only that much is marked for repainting,
    // before the window manager gives it back its maximized size. The
    // surface kept from before the hide has that size already, so nothing
    // else is repainted there, and whatever was hidden in the meantime (the
    // entry box during a draw) would stay on the screen as it was.
    update();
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
    if (m_cover && windowHandle() && windowHandle()->isExposed() && size() == m_coverSize) {
        // Taken away once this frame is on the screen, at the size that the
        // window manager gives it: earlier paintings can come before the
        // display has mapped the window or before it is resized, and the
        // display then shows the window's bare back for a moment. The cover,
        // a picture of this very frame, stays a little after it.
        QTimer::singleShot(CoverAfterPaintMs, this, [this] {
            // The cover's pixels stay where it lay until this window paints
            // them again, rather than the window's bare back.
            platform::clearScreenBack(this);
            m_cover.reset();
            m_coverTimer.stop();
        });
    }
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, m_backColour);
    if (!m_picture.isNull()) {
        painter.drawImage(QPoint(0, 0), m_picture);
    }
    m_surface.paint(painter, area);
}

} // namespace toolkit
