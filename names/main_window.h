#ifndef NAMES_MAIN_WINDOW_H
#define NAMES_MAIN_WINDOW_H

#include "toolkit/button.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/form_ref.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list/list_box.h"
#include "toolkit/message_box.h"
#include "values/random_source.h"
#include "toolkit/text_box.h"
#include "toolkit/timer.h"
#include "names/draw_window.h"
#include "names/names_file/names_load.h"
#include "names/program_launcher.h"
#include "names/sound/sound_engine.h"

#include <QString>

#include <memory>
#include <optional>

namespace names {

// What the main window reaches outside itself. Each one left empty is the
// real thing: the program's folder, a random source of its own, the desktop's
// editor, a modal message box and the names file read by Load itself.
struct Form1Services
{
    QString folder;
    values::RandomSource *random = nullptr;
    ProgramLauncher *launcher = nullptr;
    record::MessageBox *messages = nullptr;
    SoundEngine *sound = nullptr;
    // A read of the names file begun before the window; Load takes it when it
    // is of this window's names file.
    NamesLoad *namesLoad = nullptr;
    // The draw seeds and the record; draws.csv in the folder by default.
    record::DrawServices draws = {};
};

// The main window: the list of names, the entry of new ones, the draw button
// and the winner under a blinking congratulation line.
class Form1 : public toolkit::Form
{
    Q_OBJECT

public:
    explicit Form1(Form1Services services = {});
    ~Form1() override;

    // In the order of the window's definition. Public: the draw window reads
    // the list, and the tests drive the controls as the operator would.
    toolkit::Button Command4{this};
    toolkit::Timer Timer1{this, 200, true};
    toolkit::Button Command3{this};
    toolkit::Button Command2{this};
    toolkit::ListBox List1{this};
    toolkit::Button Command1{this};
    toolkit::TextBox Text1{this};
    toolkit::Label Label3{this};
    toolkit::Image Image1{this};
    toolkit::Label Label2{this};
    toolkit::Label Label1{this};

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

    values::StdRandomSource m_ownRandom;
    DesktopLauncher m_ownLauncher;
    toolkit::ModalMessageBox m_ownMessages;
    SoundEngine m_ownSound;
    record::SystemSeedSource m_ownSeeds;
    std::unique_ptr<record::DrawRecorder> m_ownRecorder;

    const QFont m_winnerFont = toolkit::makeFont("Arabic Transparent", 36, false);
    QString m_folder;
    NamesLoad *m_namesLoad = nullptr;
    // What Load learnt of the names file, so that an append writes in the
    // file's own encoding without reading it again.
    NamesFileState m_namesFileState;
    values::RandomSource &m_random;
    ProgramLauncher &m_launcher;
    record::MessageBox &m_messages;
    SoundEngine &m_sound;
    record::DrawSeedSource &m_seeds;
    record::DrawRecorder *m_recorder = nullptr;
    // The last draw's row, written once its winner is on show.
    std::optional<record::PendingDraw> m_pendingDraw;
    // Lasting, so that each draw loads a fresh draw window.
    toolkit::FormRef<Form2> m_form2;
};

} // namespace names

#endif
