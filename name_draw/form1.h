#ifndef NAME_DRAW_FORM1_H
#define NAME_DRAW_FORM1_H

#include "common/button.h"
#include "common/draw_recorder.h"
#include "common/draw_seed.h"
#include "common/fonts.h"
#include "common/form.h"
#include "common/form_ref.h"
#include "common/image.h"
#include "common/label.h"
#include "common/list_box.h"
#include "common/message_box.h"
#include "common/random_source.h"
#include "common/text_box.h"
#include "common/timer.h"
#include "name_draw/form2.h"
#include "name_draw/names_load.h"
#include "name_draw/program_launcher.h"
#include "name_draw/sound_engine.h"

#include <QString>

#include <memory>
#include <optional>

namespace name_draw {

// What the main window reaches outside itself. Each one left empty is the
// real thing: the program's folder, a random source of its own, the desktop's
// editor, a modal message box and the names file read by Load itself.
struct Form1Services
{
    QString folder;
    common::RandomSource *random = nullptr;
    ProgramLauncher *launcher = nullptr;
    common::MessageBox *messages = nullptr;
    SoundEngine *sound = nullptr;
    // A read of the names file begun before the window; Load takes it when it
    // is of this window's names file.
    NamesLoad *namesLoad = nullptr;
    // The draw seeds and the record; draws.csv in the folder by default.
    common::DrawServices draws = {};
};

// The main window: the list of names, the entry of new ones, the draw button
// and the winner under a blinking congratulation line.
class Form1 : public common::Form
{
    Q_OBJECT

public:
    explicit Form1(Form1Services services = {});
    ~Form1() override;

    // In the order of the window's definition. Public: the draw window reads
    // the list, and the tests drive the controls as the operator would.
    common::Button Command4{this};
    common::Timer Timer1{this, 200, true};
    common::Button Command3{this};
    common::Button Command2{this};
    common::ListBox List1{this};
    common::Button Command1{this};
    common::TextBox Text1{this};
    common::Label Label3{this};
    common::Image Image1{this};
    common::Label Label2{this};
    common::Label Label1{this};

    bool showme = false;

    void Command1Click();
    void Command2Click();
    void Command3Click();
    void Command4Click();
    void Text1KeyPress(int keyAscii);
    void Timer1Timer();
    void Image1Click();

    void setVisible(bool visible) override;

    QString namesFile() const;
    // The draw window while a draw is on, otherwise null.
    Form2 *drawWindow() const { return m_form2.loaded(); }

protected:
    void formLoad() override;
    void formResize() override;
    void showEvent(QShowEvent *event) override;

    // The step of a draw that brings up the draw window; it returns as soon as
    // that window is shown, and the draw runs on the draw window's own timers.
    virtual void showDrawWindow();

private:
    void defineWindow();
    void defineControls();
    void connectHandlers();
    void recordShownDraw();
    void describeForScreenReaders();

    common::StdRandomSource m_ownRandom;
    DesktopLauncher m_ownLauncher;
    common::ModalMessageBox m_ownMessages;
    SoundEngine m_ownSound;
    common::SystemSeedSource m_ownSeeds;
    std::unique_ptr<common::DrawRecorder> m_ownRecorder;

    const QFont m_winnerFont = common::makeFont("Arabic Transparent", 36, false);
    QString m_folder;
    NamesLoad *m_namesLoad = nullptr;
    // What Load learnt of the names file, so that an append writes in the
    // file's own encoding without reading it again.
    NamesFileState m_namesFileState;
    common::RandomSource &m_random;
    ProgramLauncher &m_launcher;
    common::MessageBox &m_messages;
    SoundEngine &m_sound;
    common::DrawSeedSource &m_seeds;
    common::DrawRecorder *m_recorder = nullptr;
    // The last draw's row, written once its winner is on show.
    std::optional<common::PendingDraw> m_pendingDraw;
    // Lasting, so that each draw loads a fresh draw window.
    common::FormRef<Form2> m_form2;
};

} // namespace name_draw

#endif
