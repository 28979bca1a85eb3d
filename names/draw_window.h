// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_DRAW_WINDOW_H
#define NAMES_DRAW_WINDOW_H

#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/timer.h"

#include <QFont>
#include <QString>
#include <QtGlobal>

namespace toolkit {
class ListBox;
} // namespace toolkit

namespace values {
class RandomSource;
} // namespace values

namespace names {

class SoundEngine;

// The draw window: for about four seconds it covers the screen, turns a spinner and flickers
// random names from the main window's list, then closes, brings the main window back and plays
// choose.wav. The winner is drawn by the main window, not here. Every draw loads a fresh one.
class DrawWindow : public toolkit::Form
{
    Q_OBJECT

public:
    // The main window (hidden during the draw), its list of names, the program's random
    // source, the folder that holds choose.wav and the sound player.
    DrawWindow(toolkit::Form &mainWindow, const toolkit::ListBox &names,
               values::RandomSource &random, QString programFolder, SoundEngine &sound,
               QWidget *parent = nullptr);
    ~DrawWindow() override;

    // Back to front, as the window is made; places and sizes are in DrawControls.
    // Timers made enabled count from the load.
    toolkit::Timer closeTimer{this, 2000, false};
    toolkit::Timer armTimer{this, 2000, true};
    toolkit::Timer stepTimer{this, 100, true};
    toolkit::Label nameBox{this};
    toolkit::Label spinner{this};

    // Arms the close timer.
    void armClose();

protected:
    void formLoad() override;
    void formResize() override;
    void formUnload() override;

private:
    void stepTimerTicked();
    void armTimerTicked();
    void closeTimerTicked();

    toolkit::Form &m_mainWindow;
    const toolkit::ListBox &m_names;
    values::RandomSource &m_random;
    QString m_programFolder;
    SoundEngine &m_sound;
    const QFont m_nameFont = toolkit::makeFont(QStringLiteral("Arabic Transparent"), 24, true);
    qint16 m_spinnerState = 0;
};

} // namespace names

#endif
