#ifndef NAMES_DRAW_WINDOW_H
#define NAMES_DRAW_WINDOW_H

#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/timer.h"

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
class Form2 : public toolkit::Form
{
    Q_OBJECT

public:
    // The main window (hidden during the draw), its list of names, the program's random
    // source, the folder that holds choose.wav and the sound player.
    Form2(toolkit::Form &mainWindow, const toolkit::ListBox &names, values::RandomSource &random,
          QString programFolder, SoundEngine &sound, QWidget *parent = nullptr);
    ~Form2() override;

    // In the order of the window's definition; timers enabled there count from the load.
    toolkit::Timer Timer3{this, 2000, false};
    toolkit::Timer Timer2{this, 2000, true};
    toolkit::Timer Timer1{this, 100, true};
    toolkit::Label Label2{this};
    toolkit::Label Label1{this};

    // Arms the close timer.
    void ScanPlug();

    qint16 spinstate() const { return m_spinstate; }

protected:
    void formLoad() override;
    void formResize() override;
    void formUnload() override;

private:
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

    toolkit::Form &m_mainWindow;
    const toolkit::ListBox &m_names;
    values::RandomSource &m_random;
    QString m_programFolder;
    SoundEngine &m_sound;
    qint16 m_spinstate = 0;
};

} // namespace names

#endif
