#ifndef NAME_DRAW_FORM2_H
#define NAME_DRAW_FORM2_H

#include "common/form.h"
#include "common/label.h"
#include "common/timer.h"

#include <QString>
#include <QtGlobal>

namespace common {
class ListBox;
class RandomSource;
} // namespace common

namespace name_draw {

class SoundEngine;

// The draw window: for about four seconds it covers the screen, turns a spinner and flickers
// random names from the main window's list, then closes, brings the main window back and plays
// choose.wav. The winner is drawn by the main window, not here. Every draw loads a fresh one.
class Form2 : public common::Form
{
    Q_OBJECT

public:
    // The main window (hidden during the draw), its list of names, the program's random
    // source, the folder that holds choose.wav and the sound player.
    Form2(common::Form &mainWindow, const common::ListBox &names, common::RandomSource &random,
          QString programFolder, SoundEngine &sound, QWidget *parent = nullptr);
    ~Form2() override;

    // In the order of the window's definition; timers enabled there count from the load.
    common::Timer Timer3{this, 2000, false};
    common::Timer Timer2{this, 2000, true};
    common::Timer Timer1{this, 100, true};
    common::Label Label2{this};
    common::Label Label1{this};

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

    common::Form &m_mainWindow;
    const common::ListBox &m_names;
    common::RandomSource &m_random;
    QString m_programFolder;
    SoundEngine &m_sound;
    qint16 m_spinstate = 0;
};

} // namespace name_draw

#endif
