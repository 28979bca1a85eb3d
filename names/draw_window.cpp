// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/draw_window.h"

#include "names/sound/sound_engine.h"
#include "names/spinner.h"
#include "toolkit/box.h"
#include "toolkit/fonts.h"
#include "toolkit/line_fit.h"
#include "toolkit/list/list_box.h"
#include "values/random_source.h"
#include "values/shown_name.h"
#include "values/values.h"

#include <QIcon>
#include <QLabel>

#include <optional>
#include <utility>

namespace names {

namespace {

// Where the draw window's controls stand before its first Resize, in twips.
struct DrawControls
{
    toolkit::Box nameBox{750, 5460, 6975, 915};
    toolkit::Box spinner{3030, 840, 525, 3105};
};

constexpr float InnerWidth = 12120;
constexpr float InnerHeight = 7800;
// The name box stands this far above the window's lower edge.
constexpr float NameBoxLift = 200;
// Of the names that pass by in an evening, each step looks this many times
// for one still in the draw.
constexpr int MostTriesForANameStillIn = 8;

constexpr quint32 PaleGreen = 0x00C0FFC0;
constexpr quint32 LightYellow = 0x0080FFFF;
constexpr quint32 Blue = 0x00FF0000;
constexpr quint32 Salmon = 0x008080FF;

} // namespace

DrawWindow::DrawWindow(toolkit::Form &mainWindow, const toolkit::ListBox &names,
                       values::RandomSource &random, QString programFolder, SoundEngine &sound,
                       QWidget *parent)
    : toolkit::Form(parent), m_mainWindow(mainWindow), m_names(names), m_random(random),
      m_programFolder(std::move(programFolder)), m_sound(sound)
{
    setCaption(QString());
    setControlBox(false);
    setMinMaxButtons(false, false);
    setBorderStyle(toolkit::BorderStyle::FixedSingle);
    setStartMaximized(true);
    setStartPosition(toolkit::StartPosition::CentreScreen);
    // The hall watches the screen the main window is on.
    setOpensOver(mainWindow);
    setInnerSize(InnerWidth, InnerHeight);
    setBackColour(PaleGreen);
    setWindowIcon(QIcon(QStringLiteral(":/names/draw_icon.png")));

    const DrawControls places;
    nameBox.setGeometry(places.nameBox);
    nameBox.setBackColour(LightYellow);
    nameBox.setForeColour(Blue);
    nameBox.setAlignment(toolkit::Alignment::Centre);
    nameBox.setFont(m_nameFont);
    nameBox.setRightToLeft(false);
    // Empty until the first step: the hall sees no name that is not in the list.

    spinner.setGeometry(places.spinner);
    spinner.setTransparent(true);
    spinner.setForeColour(Salmon);
    spinner.setAlignment(toolkit::Alignment::Centre);
    spinner.setFont(toolkit::makeFont(QStringLiteral("Times New Roman"), 128.25, false));
    spinner.setRightToLeft(false);
    spinner.setCaption(QStringLiteral("|"));
    spinner.setAutoSize(true);

    // For those who listen: the window says what it is, and the spinner and
    // the flickering names, which are for show, keep names of their own, so
    // that a reader is not told of every step.
    setAccessibleName(QStringLiteral("السحب"));
    spinner.widget()->setAccessibleName(QStringLiteral("مؤشر السحب"));
    nameBox.widget()->setAccessibleName(QStringLiteral("أسماء تمر أثناء السحب"));

    stepTimer.onTimer([this] { stepTimerTicked(); });
    armTimer.onTimer([this] { armTimerTicked(); });
    closeTimer.onTimer([this] { closeTimerTicked(); });
}

DrawWindow::~DrawWindow() = default;

void DrawWindow::formLoad()
{
    m_mainWindow.setVisible(false);
    m_spinnerState = 1;
}

void DrawWindow::formResize()
{
    const float w = outerWidth();
    const float h = outerHeight();
    nameBox.setTop(h - nameBox.height() - NameBoxLift);
    nameBox.setLeft(w / 2 - nameBox.width() / 2);
    spinner.setTop(h / 2 - spinner.height() / 2);
    spinner.setLeft(w / 2 - spinner.width() / 2);
}

void DrawWindow::formUnload()
{
    m_mainWindow.setVisible(true);
    m_sound.playWave(m_programFolder + QStringLiteral("/choose.wav"));
}

void DrawWindow::stepTimerTicked()
{
    const std::optional<SpinnerRow> row = spinnerRow(m_spinnerState);
    if (!row) {
        return;
    }
    spinner.setCaption(row->glyph);
    m_spinnerState = row->next;
    double index = values::pickFromCount(double(m_names.count()), m_random.next());
    // In an evening, the names that are out do not pass by: the hall would
    // take them for a winner again. A few tries, then the box keeps its name.
    for (int tries = 1; m_names.isMarked(qint64(index) - 1); ++tries) {
        if (tries == MostTriesForANameStillIn) {
            return;
        }
        index = values::pickFromCount(double(m_names.count()), m_random.next());
    }
    // A 64-bit position, so that a list longer than 32767 names still shows them all.
    // Shown as the list shows it, its hidden marks once: what the list gives
    // is shown as it is, not taken for a name again.
    const QString shown = m_names.shownItem(qint64(index) - 1);
    if (!nameBox.exists()) {
        return;
    }
    // On one line, smaller for a long name but never below the list's type,
    // and cut with the mark beyond that; its words in the list's order.
    const toolkit::FittedLines fitted = toolkit::fitLines(
        m_nameFont, values::nameInIsolate(shown), nameBox.label()->contentsRect().width() - 2,
        m_names.widget()->font().pointSizeF(), 1);
    nameBox.setFont(fitted.font);
    nameBox.setCaption(shown, fitted.text);
}

void DrawWindow::armTimerTicked()
{
    armClose();
    armTimer.setEnabled(false);
}

void DrawWindow::armClose()
{
    closeTimer.setEnabled(true);
}

void DrawWindow::closeTimerTicked()
{
    unload();
}

} // namespace names
