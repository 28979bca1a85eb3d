#include "names/draw_window.h"

#include "toolkit/fonts.h"
#include "toolkit/list/list_box.h"
#include "values/random_source.h"
#include "values/values.h"
#include "names/ignore_errors.h"
#include "names/sound/sound_engine.h"
#include "names/spinner.h"

#include <QIcon>

#include <optional>
#include <utility>

namespace names {

Form2::Form2(toolkit::Form &mainWindow, const toolkit::ListBox &names, values::RandomSource &random,
             QString programFolder, SoundEngine &sound, QWidget *parent)
    : toolkit::Form(parent), m_mainWindow(mainWindow), m_names(names), m_random(random),
      m_programFolder(std::move(programFolder)), m_sound(sound)
{
    setCaption(QString());
    setControlBox(false);
    setMinMaxButtons(false, false);
    setBorderStyle(toolkit::BorderStyle::FixedSingle);
    setStartMaximized(true);
    setStartPosition(toolkit::StartPosition::CentreScreen);
    setInnerSize(12120, 7800);
    setBackColour(0x00C0FFC0);
    setWindowIcon(QIcon(QStringLiteral(":/names/draw_icon.png")));

    Label2.setGeometry(750, 5460, 6975, 915);
    Label2.setBackColour(0x0080FFFF);
    Label2.setForeColour(0x00FF0000);
    Label2.setAlignment(toolkit::Alignment::Centre);
    Label2.setFont(toolkit::makeFont(QStringLiteral("Arabic Transparent"), 24, true));
    Label2.setRightToLeft(false);
    Label2.setCaption(QStringLiteral("Label2"));

    Label1.setGeometry(3030, 840, 525, 3105);
    Label1.setTransparent(true);
    Label1.setForeColour(0x008080FF);
    Label1.setAlignment(toolkit::Alignment::Centre);
    Label1.setFont(toolkit::makeFont(QStringLiteral("Times New Roman"), 128.25, false));
    Label1.setRightToLeft(false);
    Label1.setCaption(QStringLiteral("|"));
    Label1.setAutoSize(true);

    Timer1.onTimer([this] { Timer1Timer(); });
    Timer2.onTimer([this] { Timer2Timer(); });
    Timer3.onTimer([this] { Timer3Timer(); });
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
    Label2.setTop(h - Label2.height() - 200);
    Label2.setLeft(w / 2 - Label2.width() / 2);
    Label1.setTop(h / 2 - Label1.height() / 2);
    Label1.setLeft(w / 2 - Label1.width() / 2);
}

void Form2::formUnload()
{
    m_mainWindow.setVisible(true);
    m_sound.PlayWave(m_programFolder + QStringLiteral("/choose.wav"));
}

void Form2::Timer1Timer()
{
    toolkit::Label &spinner = Label1;
    const std::optional<SpinnerRow> row = spinnerRow(m_spinstate);
    if (!row) {
        return;
    }
    double index = 0;
    runIgnoringErrors({
        [&] { spinner.setCaption(row->glyph); },
        [&] { m_spinstate = row->next; },
        [&] {
            const double r = m_random.next();
            const auto count = double(m_names.count());
            index = values::pickFromCount(count, r);
        },
        // A 64-bit position, so that a list longer than 32767 names still shows them all.
        [&] { Label2.setCaption(m_names.shownItem(qint64(index) - 1)); },
    });
}

void Form2::Timer2Timer()
{
    runIgnoringErrors({
        [this] { ScanPlug(); },
        [this] { Timer2.setEnabled(false); },
    });
}

void Form2::ScanPlug()
{
    runIgnoringErrors({[this] { Timer3.setEnabled(true); }});
}

void Form2::Timer3Timer()
{
    runIgnoringErrors({[this] { unload(); }});
}

} // namespace names
