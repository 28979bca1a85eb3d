#ifndef NUMBER_NUMBER_WINDOW_H
#define NUMBER_NUMBER_WINDOW_H

#include "toolkit/button.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/message_box.h"
#include "toolkit/program_end.h"
#include "values/random_source.h"
#include "toolkit/text_box.h"
#include "toolkit/timer.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace number {

// Runs the pending events once; the noise loop calls it after every dot.
using EventPump = std::function<void()>;

// The number window: the operator types a maximum, and "اختر" flickers through
// 30 random numbers from 1 to it while coloured dots scatter over the window.
class Form1 : public toolkit::Form
{
    Q_OBJECT

public:
    Form1();
    // The draw seeds and the record of the program's start.
    explicit Form1(record::DrawServices draws);
    Form1(values::RandomSource &random, record::MessageBox &messages,
          EventPump pump = toolkit::doEvents, record::DrawServices draws = {});
    ~Form1() override;
    Q_DISABLE_COPY_MOVE(Form1)

    // In the order of the window's definition.
    toolkit::Button Command3{this};
    toolkit::Timer Timer2{this, 50, false};
    toolkit::Timer Timer1{this, 50, false};
    toolkit::Button Command2{this};
    toolkit::TextBox Text1{this};
    toolkit::Button Command1{this};
    toolkit::Label Label2{this};
    toolkit::Label Label1{this};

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
    values::StdRandomSource m_ownRandom;
    toolkit::ModalMessageBox m_ownMessages;
    record::SystemSeedSource m_ownSeeds;
    std::unique_ptr<record::DrawRecorder> m_ownRecorder;
    values::RandomSource &m_random;
    record::MessageBox &m_messages;
    EventPump m_pump;
    record::DrawSeedSource &m_seeds;
    record::DrawRecorder *m_recorder = nullptr;
    QFont m_numberFont;

    qint16 ticks = 0;
    qint16 running = 0;
};

} // namespace number

#endif
