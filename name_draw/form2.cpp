/*
 * Runs the show of a draw as a chain of timers. Loading hides the main window; one timer then
 * turns the spinner and flickers names, while a second arms a third, whose tick unloads this
 * window and so brings the main window back. The list is only read here, but each name shown takes
 * a number from the shared random source. Most handlers pass their steps to runIgnoringErrors, so
 * a step that throws a standard exception does not stop the ones after it.
 */
#include "name_draw/form2.h"

#include "common/fonts.h"
#include "common/list_box.h"
#include "common/random_source.h"
#include "common/values.h"
#include "name_draw/ignore_errors.h"
#include "name_draw/sound_engine.h"
#include "name_draw/spinner.h"

#include <QIcon>

#include <optional>
#include <utility>

namespace name_draw {

Form2::Form2(common::Form &mainWindow, const common::ListBox &names,
             common::RandomSource &random, QString programFolder, SoundEngine &sound,
             QWidget *parent)
    : common::Form(parent), m_mainWindow(mainWindow), m_names(names), m_random(random),
      m_programFolder(std::move(programFolder)), m_sound(sound)
{
    setCaption(QString());
    setControlBox(false);
    setMinMaxButtons(false, false);
    setBorderStyle(common::BorderStyle::FixedSingle);
    setStartMaximized(true);
    setStartPosition(common::StartPosition::CentreScreen);
    setInnerSize(12120, 7800);
    setBackColour(0x00C0FFC0);
    setWindowIcon(QIcon(QStringLiteral(":/name_draw/draw_icon.png")));

    m_label2.setGeometry(750, 5460, 6975, 915);
    m_label2.setBackColour(0x0080FFFF);
    m_label2.setForeColour(0x00FF0000);
    m_label2.setAlignment(common::Alignment::Centre);
    m_label2.setFont(common::makeFont(QStringLiteral("Arabic Transparent"), 24, true));
    m_label2.setRightToLeft(false);
    m_label2.setCaption(QStringLiteral("Label2"));

    m_label1.setGeometry(3030, 840, 525, 3105);
    m_label1.setTransparent(true);
    m_label1.setForeColour(0x008080FF);
    m_label1.setAlignment(common::Alignment::Centre);
    m_label1.setFont(common::makeFont(QStringLiteral("Times New Roman"), 128.25, false));
    m_label1.setRightToLeft(false);
    m_label1.setCaption(QStringLiteral("|"));
    m_label1.setAutoSize(true);

    m_timer1.onTimer([this] { Timer1Timer(); });
    m_timer2.onTimer([this] { Timer2Timer(); });
    m_timer3.onTimer([this] { Timer3Timer(); });
}

Form2::~Form2() = default;

void Form2::formLoad()
{
    runIgnoringErrors({
        [this] { m_mainWindow.setVisible(false); },
        [this] { m_spinstate = 1; },
    });
}

void Form2::formResize()
{
    const float w = outerWidth();
    const float h = outerHeight();
    // Both labels are placed from the outer size. With an outer width of 12000 and height of 9000,
    // a label of 6975 by 915 lands at left 2512.5 and top 7885.
    m_label2.setTop(h - m_label2.height() - 200);
    m_label2.setLeft(w / 2 - m_label2.width() / 2);
    m_label1.setTop(h / 2 - m_label1.height() / 2);
    m_label1.setLeft(w / 2 - m_label1.width() / 2);
}

void Form2::formUnload()
{
    // Showing a Form1 again also makes it announce the winner and pass the pending draw to the
    // recorder.
    m_mainWindow.setVisible(true);
    m_sound.PlayWave(m_programFolder + QStringLiteral("/choose.wav"));
}

void Form2::Timer1Timer()
{
    common::Label &spinner = m_label1;
    const std::optional<SpinnerRow> row = spinnerRow(m_spinstate);
    // A state without a row ends the tick before a random number is used up.
    if (!row) {
        return;
    }
    // Declared outside the steps because the last one reads what the third one sets. If the pick
    // throws, it stays 0 and position -1 is asked for.
    double index = 0;
    runIgnoringErrors({
        [&] { spinner.setCaption(row->glyph); },
        [&] { m_spinstate = row->next; },
        [&] {
            const double r = m_random.next();
            const auto count = double(m_names.count());
            index = common::pickFromCount(count, r);
        },
        // A 64-bit position, so that a list longer than 32767 names still shows them all.
        [&] { m_label2.setCaption(m_names.shownItem(qint64(index) - 1)); },
    });
}

void Form2::Timer2Timer()
{
    // The second step makes this a single shot: the closing timer is armed first, then this one is
    // switched off even if arming threw.
    runIgnoringErrors({
        [this] { ScanPlug(); },
        [this] { m_timer2.setEnabled(false); },
    });
}

void Form2::ScanPlug()
{
    runIgnoringErrors({[this] { m_timer3.setEnabled(true); }});
}

void Form2::Timer3Timer()
{
    runIgnoringErrors({[this] { unload(); }});
}

} // namespace name_draw
