// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_FORM_H
#define TOOLKIT_FORM_H

#include "toolkit/drawing_surface.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>

class QScreen;

namespace platform {
class ScreenCover;
}

namespace toolkit {

enum class BorderStyle { Sizable, FixedSingle };
enum class StartPosition { SystemDefault, CentreScreen };

// A window built from a fixed table of controls. Its constructor creates the
// controls; load() raises Load; showForm() shows it without waiting, and the
// first Resize has run when it returns; unload() raises Unload and destroys
// the window. Sizes and places are in twips.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;
    Q_DISABLE_COPY_MOVE(Form)

    void load();
    bool isLoaded() const { return m_loaded; }
    void showForm();
    void unload();

    void setCaption(const QString &caption);
    void setControlBox(bool controlBox);
    void setMinMaxButtons(bool minButton, bool maxButton);
    void setBorderStyle(BorderStyle style);
    void setStartMaximized(bool maximized);
    void setStartPosition(StartPosition position);
    // A centred window opens on the primary screen, unless it opens over
    // another window (the draw window over the main window): then on the
    // screen that one stands on when this one is shown.
    void setOpensOver(const QWidget &window);
    void setInnerSize(float widthTwips, float heightTwips);
    void setBackColour(quint32 colour);
    void setPicture(const QImage &picture);
    void setRightToLeft(bool rightToLeft);
    // A window that another one hides while it opens (the draw window hides
    // the main window) leaves a patch of the opening window's back colour in
    // its place until the opening window has shown its first frame; one that
    // closes after showing another again (the main window after a draw) does
    // the same with that window's colour.
    void setVisible(bool visible) override;

    // The outer frame on the screen and the inner area, in twips. The left
    // edge counts from the left edge of the window's own screen, wherever
    // that screen stands on the desktop.
    float outerLeft() const;
    float outerWidth() const;
    float outerHeight() const;
    float innerWidth() const;
    float innerHeight() const;

    // The drawing surface beneath the controls.
    void clearDrawing();
    void setPixel(float xTwips, float yTwips, quint32 colour);
    const QImage &drawing() const { return m_surface.image(); }

protected:
    virtual void formLoad() {}
    virtual void formResize() {}
    virtual void formActivate() {}
    virtual void formUnload() {}

    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyWindowFlags();
    void coverUntilFirstFrame(const QRect &area);
    // What the window will show first over the area, drawn now: the area's
    // size for a window about to fill it; for one shown again in its place,
    // its frame as it stood on the screen, kept from just before the show.
    // Null when the window stands at another size.
    QImage firstFrame(const QRect &area);
    void keepReturnFrame();
    // A centred window is centred again by its frame once the window manager
    // has put one round it; looked for for a short while after the show.
    void centreFrame();
    // A window that the screens' change left off what can be seen comes back
    // into the middle of it; a window whose screen has moved on the desktop
    // places its controls again.
    void keepInSight();
    void screensChanged();
    QScreen *startScreen() const;

    QString m_caption;
    bool m_controlBox = true;
    bool m_minButton = true;
    bool m_maxButton = true;
    BorderStyle m_border = BorderStyle::Sizable;
    bool m_startMaximized = false;
    StartPosition m_startPosition = StartPosition::SystemDefault;
    QPointer<const QWidget> m_opensOver;
    QPointer<QScreen> m_startScreen;
    QColor m_backColour;
    QImage m_picture;
    DrawingSurface m_surface{this};
    // The screen's scale, read once per screen: the noise asks for it three
    // times a dot, and asking the screen each time costs a tenth of its pace.
    double m_twipsPerPixel = 15;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_shownOnce = false;
    std::unique_ptr<platform::ScreenCover> m_cover;
    QSize m_coverSize;
    QTimer m_coverTimer;
    QPointer<Form> m_revealed;
    // The frame of a window that another one hid, as it will show again
    // where it stood.
    QImage m_returnFrame;
    QRect m_returnGeometry;
    QTimer m_centreTimer;
    int m_centreTries = 0;
};

} // namespace toolkit

#endif
