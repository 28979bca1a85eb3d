#include "number/number_window.h"

#include "toolkit/caption_fit.h"
#include "toolkit/colours.h"
#include "toolkit/fonts.h"
#include "app/application.h"
#include "toolkit/program_end.h"
#include "toolkit/twips.h"
#include "values/values.h"
#include "number/number_pick.h"
#include "number/pixel_noise.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace number {

using toolkit::Alignment;

Form1::Form1() : Form1(record::DrawServices{}) {}

Form1::Form1(record::DrawServices draws)
    : Form1(m_ownRandom, m_ownMessages, toolkit::doEvents, draws)
{
}

Form1::Form1(values::RandomSource &random, record::MessageBox &messages, EventPump pump,
             record::DrawServices draws)
    : m_random(random), m_messages(messages), m_pump(std::move(pump)),
      m_seeds(draws.seeds ? *draws.seeds : m_ownSeeds), m_recorder(draws.recorder)
{
    if (!m_recorder) {
        m_ownRecorder =
            std::make_unique<record::DrawRecorder>(record::drawRecordPath(app::programFolder()));
        m_recorder = m_ownRecorder.get();
    }
    setCaption(QStringLiteral("برنامج سحب رقم"));
    setInnerSize(6690, 5160);
    setStartPosition(toolkit::StartPosition::CentreScreen);
    setBorderStyle(toolkit::BorderStyle::Sizable);
    setControlBox(true);
    setMinMaxButtons(true, true);
    setBackColour(0x00C0E0FF);
    setFont(toolkit::makeFont(QStringLiteral("Traditional Arabic"), 24, true));
    setRightToLeft(true);
    setPicture(QImage(QStringLiteral(":/number/background.jpg")));
    setWindowIcon(QIcon(QStringLiteral(":/number/icon.png")));

    Command3.setCaption(QStringLiteral("خروج"));
    Command3.setGeometry(3120, 4680, 615, 375);
    Command3.setFont(toolkit::makeFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    Command3.setRightToLeft(true);
    Command3.onClick([this] { Command3Click(); });

    Timer2.onTimer([this] { Timer2Timer(); });
    Timer1.onTimer([this] { Timer1Timer(); });

    Command2.setCaption(QStringLiteral("جديد"));
    Command2.setGeometry(240, 3120, 975, 495);
    Command2.setFont(toolkit::makeFont(QStringLiteral("Arial"), 14.25, true));
    Command2.setRightToLeft(true);
    Command2.onClick([this] { Command2Click(); });

    Text1.setGeometry(2760, 1560, 1215, 495);
    Text1.setFont(toolkit::makeFont(QStringLiteral("MS Sans Serif"), 13.5, false));
    Text1.setAlignment(Alignment::Centre);
    Text1.setRightToLeft(true);
    Text1.lineEdit()->setMaxLength(std::numeric_limits<int>::max());

    Command1.setCaption(QStringLiteral("اختر"));
    Command1.setGeometry(5280, 3120, 1095, 495);
    Command1.setFont(toolkit::makeFont(QStringLiteral("Arial"), 14.25, true));
    Command1.setRightToLeft(true);
    Command1.onClick([this] { Command1Click(); });

    Label2.setGeometry(3240, 2520, 435, 1665);
    m_numberFont = toolkit::makeFont(QStringLiteral("Arial"), 72, true);
    Label2.setFont(m_numberFont);
    Label2.setForeColour(toolkit::SystemTooltipBackground);
    Label2.setAlignment(Alignment::Centre);
    Label2.setTransparent(true);
    Label2.setRightToLeft(true);
    Label2.setAutoSize(true);

    Label1.setCaption(QStringLiteral("أدخل الحد الأقصى"));
    Label1.setGeometry(4440, 1560, 1815, 495);
    Label1.setFont(toolkit::makeFont(QStringLiteral("Traditional Arabic"), 15.75, true));
    Label1.setForeColour(toolkit::SystemHighlight);
    Label1.setBackColour(toolkit::SystemWindowBackground);
    Label1.setTransparent(true);
    Label1.setAlignment(Alignment::Right);
    Label1.setRightToLeft(true);
    // A smaller size keeps the caption in its box rather than wrapping it
    // out of sight.
    toolkit::fitLabelCaption(Label1, toolkit::FitTo::WidthAndHeight);

    // Labels lie on the window's own surface, beneath the buttons and the
    // text box: a long number runs under "اختر" and never takes its clicks.
    Label2.widget()->lower();
    Label1.widget()->lower();

    // The labels take no focus, so the chain is the buttons and the text box.
    setTabOrder(Command1.widget(), Text1.widget());
    setTabOrder(Text1.widget(), Command2.widget());
    setTabOrder(Command2.widget(), Command3.widget());

    // For those who listen to the window: the box is named by the caption
    // beside it, and the number is told once, when it stays.
    Label1.setBuddy(Text1);
    Label2.setAnnouncedOnly();
    // Enter in the box chooses, as "اختر" does.
    Text1.onKeyPress([this](int keyAscii) {
        if (keyAscii == 13) {
            Command1Click();
        }
    });
}

Form1::~Form1() = default;

void Form1::showNumber(const QString &caption)
{
    // The label fits itself to the number and grows out from the middle of
    // the place it was given. A number too wide for the room between the
    // buttons at the full size gets the largest size at which it fits, so
    // that every digit stays in sight and no button is covered.
    const double tpp = toolkit::twipsPerPixel(Label2.label());
    const double room = double(NumberRoomRight - NumberRoomLeft) / tpp;
    const double height = double(NumberRoomBottom - NumberTop) / tpp;
    // A few pixels spare for the letters' bearings, which the label's own
    // size takes in and the type's advance does not.
    const QFont font = toolkit::fontToFit(m_numberFont, {caption}, room - 4, height);
    Label2.setFont(font);
    Label2.setCaption(caption);
    const float half = Label2.width() / 2;
    Label2.setLeft(std::clamp(NumberCentre - half, NumberRoomLeft, NumberRoomRight - 2 * half));
    // A smaller number stands on the middle of the line a full-size one takes.
    const double lower = QFontMetricsF(m_numberFont).height() - QFontMetricsF(font).height();
    Label2.setTop(NumberTop + float(std::max(0.0, lower) * tpp / 2));
}

void Form1::formLoad()
{
    Command2.setEnabled(false);
    m_random.seedFromClock();
}

void Form1::formActivate()
{
    Text1.setFocus();
}

void Form1::Command1Click()
{
    if (Text1.text().isEmpty()) {
        m_messages.showMessage(this, QStringLiteral("من فضلك أدخل الرقم"));
        return;
    }
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
    ticks = 0;
}

void Form1::Command2Click()
{
    Text1.setText(QString());
    showNumber(QString());
    clearDrawing();
    Text1.setFocus();
}

void Form1::Command3Click()
{
    toolkit::endProgram();
}

void Form1::Timer1Timer()
{
    if (ticks != 30) {
        ticks = qint16(ticks + 1);
        const double m = values::leadingNumber(Text1.text());
        if (ticks == 30) {
            // The number that stays on show comes from a draw seed of its
            // own, not from the run's stream, and goes into the record.
            NumberPick pick = pickNumber(Text1.text(), m, m_seeds);
            showNumber(pick.caption);
            Command2.setEnabled(true);
            m_recorder->add(std::move(pick.record));
            return;
        }
        const double r = m_random.next();
        const double n = values::truncValue(m * r + 1);
        showNumber(values::numberText(n));
        Command2.setEnabled(true);
    } else {
        Timer1.setEnabled(false);
        Timer2.setEnabled(false);
        running = 0;
        Label2.announce();
    }
}

void Form1::Timer2Timer()
{
    // A tick that falls due inside this loop's own event pump is dropped by
    // the timer itself: there is only ever one loop, and running belongs to it.
    // The pump may end the program and take this window with it; the loop
    // then leaves without touching anything of the window again.
    const EventPump pump = m_pump;
    running = 1;
    int counter = 1;
    clearDrawing();
    while (counter < 100000) {
        drawDot(*this, m_random);
        ++counter;
        if (counter == NoiseCounterReset) {
            counter = 1;
            clearDrawing();
        }
        if (running == 0) {
            break;
        }
        pump();
        if (toolkit::isProgramEnding()) {
            return;
        }
    }
}

} // namespace number
