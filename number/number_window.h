// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NUMBER_NUMBER_WINDOW_H
#define NUMBER_NUMBER_WINDOW_H

#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/message_box.h"
#include "toolkit/text_box.h"
#include "toolkit/timer.h"
#include "values/random_source.h"

#include <QFont>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace app {
class WitnessLine;
}

namespace number {

// Runs the pending events once; the noise loop calls it after every dot.
using EventPump = std::function<void()>;

// What the number window reaches outside itself, built by the program's start
// (and by a test fixture with its own parts).
struct NumberWindowServices
{
    values::RandomSource &random;
    toolkit::MessageBox &messages;
    // Where each draw's seed comes from, and the record it goes into.
    record::DrawSeedSource &seeds;
    record::DrawRecorder &recorder;
    // toolkit::doEvents in the program.
    EventPump pump;
    // The seeds of witnessed draws, when the program holds them; null for
    // the window as it always is.
    record::WitnessedSeedSource *witnessed;
};

// The number window: the operator types a maximum, and "اختر" flickers through
// 30 random numbers from 1 to it while coloured dots scatter over the window.
class NumberWindow : public toolkit::Form
{
    Q_OBJECT

public:
    explicit NumberWindow(const NumberWindowServices &services);
    ~NumberWindow() override;
    Q_DISABLE_COPY_MOVE(NumberWindow)

    // Withdraws a witnessed draw's commitment that no draw followed, before
    // the program's end writes the rows still pending.
    void finishWitnessedDraw();

    // Back to front, as the window is made; places and sizes are in
    // NumberControls.
    toolkit::Button exitButton{this};
    toolkit::Timer noiseTimer{this, 50, false};
    toolkit::Timer tickTimer{this, 50, false};
    toolkit::Button newButton{this};
    toolkit::TextBox maximumBox{this};
    toolkit::Button chooseButton{this};
    toolkit::Label resultLabel{this};
    toolkit::Label maximumPrompt{this};

protected:
    void formLoad() override;
    void formActivate() override;

private:
    void chooseButtonClicked();
    void maximumBoxKeyPressed(int keyAscii);
    void maximumBoxLostFocus();
    void newButtonClicked();
    void exitButtonClicked();
    void tickTimerTicked();
    void noiseTimerTicked();
    void showNumber(const QString &caption);
    // Binds the witnessed draw to the maximum as it stands; false when a
    // commitment had to go up for it, which the hall sees before the draw.
    bool confirmMaximum();
    void holdMaximum(bool held);

    values::RandomSource &m_random;
    toolkit::MessageBox &m_messages;
    record::DrawSeedSource &m_seeds;
    record::DrawRecorder &m_recorder;
    record::WitnessedSeedSource *m_witnessed;
    std::unique_ptr<app::WitnessLine> m_witnessLine;
    // The maximum of the draw under way, as typed when it began.
    QString m_maximumText;
    EventPump m_pump;
    QFont m_numberFont;

    int m_ticks = 0;
    bool m_noiseRunning = false;
};

} // namespace number

#endif
