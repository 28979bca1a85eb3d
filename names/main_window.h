// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_MAIN_WINDOW_H
#define NAMES_MAIN_WINDOW_H

#include "names/draw_window.h"
#include "names/names_file/names_appends.h"
#include "names/names_file/names_load.h"
#include "names/program_launcher.h"
#include "names/sound/sound_engine.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "record/list_fingerprint.h"
#include "toolkit/button.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/form_ref.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list/list_box.h"
#include "toolkit/message_box.h"
#include "toolkit/text_box.h"
#include "toolkit/timer.h"
#include "values/random_source.h"

#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>

namespace app {
class WitnessLine;
struct WitnessBinding;
}

namespace names {

class EveningLoad;
class EveningPanel;

// What the main window reaches outside itself, built by the program's start
// (and by a test fixture with its own parts).
struct MainWindowServices
{
    // The folder of names.txt.
    QString folder;
    // The folder of the program's own files (choose.wav), where it was
    // installed: the same folder, but for a program installed for every user.
    QString installFolder;
    values::RandomSource &random;
    ProgramLauncher &launcher;
    toolkit::MessageBox &messages;
    SoundEngine &sound;
    // The read of this folder's names file, begun before the window.
    NamesLoad &namesLoad;
    // Where each draw's seed comes from, and the record it goes into.
    record::DrawSeedSource &seeds;
    record::DrawRecorder &recorder;
    // The seeds of witnessed draws, when the program holds them; null for
    // the window as it always is.
    record::WitnessedSeedSource *witnessed;
    // The record's evening of prizes, read from the start on, when the
    // program holds one; null for the window as it always is.
    EveningLoad *evening;
};

// The main window: the list of names, the entry of new ones, the draw button
// and the winner under a blinking congratulation line.
class MainWindow : public toolkit::Form
{
    Q_OBJECT

public:
    explicit MainWindow(const MainWindowServices &services);
    Q_DISABLE_COPY_MOVE(MainWindow)
    ~MainWindow() override;

    // The window's own font, which its controls take unless given theirs.
    static QFont windowFont();

    // Waits until every typed name has been appended to the file (or has
    // failed to be), and tells then, over the window, each one that failed
    // and was not told yet: the program's end comes after it.
    void finishAppends();
    // Withdraws a witnessed draw's commitment that no draw followed, before
    // the program's end writes the rows still pending.
    void finishWitnessedDraw();

    // In the order of the window's controls, back to front; their places and
    // sizes are in MainControls. Public: the draw window reads the list, and
    // the tests drive the controls as the operator would.
    toolkit::Button editNamesButton{this};
    toolkit::Timer blinkTimer{this, 200, true};
    toolkit::Button entryToggle{this};
    toolkit::Button listToggle{this};
    toolkit::ListBox namesList{this};
    toolkit::Button drawButton{this};
    toolkit::TextBox entryBox{this};
    toolkit::Label congratulationLine{this};
    toolkit::Image exitPicture{this};
    toolkit::Label winnerLabel{this};
    toolkit::Label entryPrompt{this};

    void drawButtonClicked();
    void listToggleClicked();
    void entryToggleClicked();
    void editNamesButtonClicked();
    void entryBoxKeyPressed(int keyAscii);
    void blinkTimerTicked();
    void exitPictureClicked();

    void setVisible(bool visible) override;

    QString namesFile() const;

protected:
    void formLoad() override;
    void formResize() override;
    void showEvent(QShowEvent *event) override;

    // The step of a draw that brings up the draw window; it returns as soon as
    // that window is shown, and the draw runs on the draw window's own timers.
    virtual void showDrawWindow();

    // Set by the first draw: from then on the congratulation line blinks.
    bool m_winnerShown = false;

private:
    void defineWindow();
    void defineControls();
    void connectHandlers();
    void recordShownDraw();
    // The winner from the beginning of its name, all that is shown of it;
    // the winners of a draw of several, each on a row of its own.
    void showWinner(const QString &head);
    void showWinners(const QStringList &heads);
    void drawEveningWinners();
    void tellOnceUp(const QString &message);
    void beginLookAlikeSearch(const values::PackedTexts &names);
    void describeForScreenReaders();
    void witnessedListChanged();
    void eveningCountBoxLostFocus();
    void eveningOpened();
    // What a witnessed draw is bound to as the list (and the evening) stand.
    app::WitnessBinding witnessBinding();

    const QFont m_winnerFont = toolkit::makeFont("Arabic Transparent", 36, false);
    QString m_folder;
    QString m_installFolder;
    NamesLoad &m_namesLoad;
    // The typed names' appends, in the file's own encoding as Load learnt it,
    // without reading it again unless someone else has changed it.
    NamesAppends m_appends;
    values::RandomSource &m_random;
    ProgramLauncher &m_launcher;
    toolkit::MessageBox &m_messages;
    SoundEngine &m_sound;
    record::DrawSeedSource &m_seeds;
    record::DrawRecorder &m_recorder;
    record::WitnessedSeedSource *m_witnessed;
    std::unique_ptr<app::WitnessLine> m_witnessLine;
    EveningLoad *m_eveningLoad;
    std::unique_ptr<EveningPanel> m_evening;
    // The fingerprint of the list as it stands, taken on along the list as
    // names are typed.
    record::RunningListHash m_listHash;
    // The last draw's row, or an evening's draw's rows, written once its
    // winners are on show.
    std::optional<record::PendingDraw> m_pendingDraw;
    std::optional<record::PendingRows> m_pendingRows;
    // Lasting, so that each draw loads a fresh draw window.
    toolkit::FormRef<DrawWindow> m_drawWindow;
    // Looks for names that pass for others once the window is up; the window
    // waits for it before it goes.
    std::future<void> m_lookAlikeSearch;
};

} // namespace names

#endif
