#ifndef NUMBER_DRAW_FORM1_H
#define NUMBER_DRAW_FORM1_H

#include "common/button.h"
#include "common/draw_recorder.h"
#include "common/draw_seed.h"
#include "common/form.h"
#include "common/label.h"
#include "common/message_box.h"
#include "common/program.h"
#include "common/random_source.h"
#include "common/text_box.h"
#include "common/timer.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace number_draw {

// Runs the pending events once; the noise loop calls it after every dot.
using EventPump = std::function<void()>;

// The number window: the operator types a maximum, and "اختر" flickers through
// 30 random numbers from 1 to it while coloured dots scatter over the window.
class Form1 : public common::Form
{
    Q_OBJECT

public:
    Form1();
    // The draw seeds and the record of the program's start.
    explicit Form1(common::DrawServices draws);
    Form1(common::RandomSource &random, common::MessageBox &messages,
          EventPump pump = common::doEvents, common::DrawServices draws = {});
    ~Form1() override;
    Q_DISABLE_COPY_MOVE(Form1)

    // In the order of the window's definition.
    common::Button Command3{this};
    common::Timer Timer2{this, 50, false};
    common::Timer Timer1{this, 50, false};
    common::Button Command2{this};
    common::TextBox Text1{this};
    common::Button Command1{this};
    common::Label Label2{this};
    common::Label Label1{this};

protected:
    void formLoad() override;
    void formActivate() override;

private:
    void Command1Click();
    void Command2Click();
    void Command3Click();
    void Timer1Timer();
    void Timer2Timer();
    void showNumber(const QString &caption);

    // The middle of Label2 as placed in the window's definition, in twips.
    static constexpr float NumberCentre = 3240 + 435 / 2.0f;
    // The room that the number has, in twips: between "جديد" and "اختر", and
    // above "خروج", a pixel clear of each.
    static constexpr float NumberRoomLeft = 240 + 975 + 15;
    static constexpr float NumberRoomRight = 5280 - 15;
    static constexpr float NumberRoomBottom = 4680 - 15;
    static constexpr float NumberTop = 2520;

    // The program's own sources, used when none is handed in.
    common::StdRandomSource m_ownRandom;
    common::ModalMessageBox m_ownMessages;
    common::SystemSeedSource m_ownSeeds;
    std::unique_ptr<common::DrawRecorder> m_ownRecorder;
    common::RandomSource &m_random;
    common::MessageBox &m_messages;
    EventPump m_pump;
    common::DrawSeedSource &m_seeds;
    common::DrawRecorder *m_recorder = nullptr;
    QFont m_numberFont;

    qint16 ticks = 0;
    qint16 running = 0;
};

} // namespace number_draw

#endif
