// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/number_window.h"

#include "app/witness_line.h"
#include "number/number_pick.h"
#include "number/pixel_noise.h"
#include "toolkit/box.h"
#include "toolkit/caption_fit.h"
#include "toolkit/colours.h"
#include "toolkit/fonts.h"
#include "toolkit/program_end.h"
#include "toolkit/twips.h"
#include "values/values.h"

#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>
#include <utility>

namespace number {

using toolkit::Alignment;

namespace {

// Where the number window's controls stand, in twips.
struct NumberControls
{
    toolkit::Box exitButton{3120, 4680, 615, 375};
    toolkit::Box newButton{240, 3120, 975, 495};
    toolkit::Box maximumBox{2760, 1560, 1215, 495};
    toolkit::Box chooseButton{5280, 3120, 1095, 495};
    toolkit::Box resultLabel{3240, 2520, 435, 1665};
    toolkit::Box maximumPrompt{4440, 1560, 1815, 495};
};

constexpr float InnerWidth = 6690;
constexpr float InnerHeight = 5160;
constexpr quint32 Peach = 0x00C0E0FF;

// Sixteen digits fit the maximum's box in this size.
constexpr double MaximumBoxSmallestPoints = 5;

// The numbers shown in one draw; the last of them stays.
constexpr int NumberTicks = 30;

// One pixel, in twips at the 96 dots per inch that the places are made for.
constexpr float OnePixel = 15;
constexpr NumberControls Places;
// The middle of the result label as placed, in twips.
constexpr float NumberCentre = Places.resultLabel.left + Places.resultLabel.width / 2;
// The room that the number has, in twips: between "جديد" and "اختر", and
// above "خروج", a pixel clear of each.
constexpr float NumberRoomLeft = Places.newButton.left + Places.newButton.width + OnePixel;
constexpr float NumberRoomRight = Places.chooseButton.left - OnePixel;
constexpr float NumberRoomBottom = Places.exitButton.top - OnePixel;
constexpr float NumberTop = Places.resultLabel.top;

// The witnessed draw's line: its room from the window's edges, in twips, and
// its type, larger than the window's own small captions.
constexpr float WitnessEdge = 120;
constexpr double WitnessPoints = 16;

} // namespace

NumberWindow::NumberWindow(const NumberWindowServices &services)
    : m_random(services.random), m_messages(services.messages), m_seeds(services.seeds),
      m_recorder(services.recorder), m_witnessed(services.witnessed), m_pump(services.pump)
{
    const NumberControls places;
    setCaption(QStringLiteral("برنامج سحب رقم"));
    setInnerSize(InnerWidth, InnerHeight);
    setStartPosition(toolkit::StartPosition::CentreScreen);
    setBorderStyle(toolkit::BorderStyle::Sizable);
    setControlBox(true);
    setMinMaxButtons(true, true);
    setBackColour(Peach);
    setFont(toolkit::makeFont(QStringLiteral("Traditional Arabic"), 24, true));
    setRightToLeft(true);
    setPicture(QImage(QStringLiteral(":/number/background.jpg")));
    setWindowIcon(QIcon(QStringLiteral(":/number/icon.png")));

    exitButton.setCaption(QStringLiteral("خروج"));
    exitButton.setGeometry(places.exitButton);
    exitButton.setFont(toolkit::makeFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    exitButton.setRightToLeft(true);
    exitButton.onClick([this] { exitButtonClicked(); });

    noiseTimer.onTimer([this] { noiseTimerTicked(); });
    tickTimer.onTimer([this] { tickTimerTicked(); });

    newButton.setCaption(QStringLiteral("جديد"));
    newButton.setGeometry(places.newButton);
    newButton.setFont(toolkit::makeFont(QStringLiteral("Arial"), 14.25, true));
    newButton.setRightToLeft(true);
    newButton.onClick([this] { newButtonClicked(); });

    maximumBox.setGeometry(places.maximumBox);
    maximumBox.setFont(toolkit::makeFont(QStringLiteral("MS Sans Serif"), 13.5, false));
    maximumBox.setAlignment(Alignment::Centre);
    maximumBox.setRightToLeft(true);
    maximumBox.lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // The maximum is recorded (and bound) as it is seen: the line end that a
    // copied spreadsheet cell brings does not go in.
    maximumBox.takeOneLine();
    // Sixteen digits, all of a maximum that a draw can tell from the next,
    // stay in sight in the box's width.
    maximumBox.showWholeText(MaximumBoxSmallestPoints);

    chooseButton.setCaption(QStringLiteral("اختر"));
    chooseButton.setGeometry(places.chooseButton);
    chooseButton.setFont(toolkit::makeFont(QStringLiteral("Arial"), 14.25, true));
    chooseButton.setRightToLeft(true);
    chooseButton.onClick([this] { chooseButtonClicked(); });

    resultLabel.setGeometry(places.resultLabel);
    m_numberFont = toolkit::makeFont(QStringLiteral("Arial"), 72, true);
    resultLabel.setFont(m_numberFont);
    resultLabel.setForeColour(toolkit::SystemTooltipBackground);
    resultLabel.setAlignment(Alignment::Centre);
    resultLabel.setTransparent(true);
    resultLabel.setRightToLeft(true);
    resultLabel.setAutoSize(true);

    maximumPrompt.setCaption(QStringLiteral("أدخل الحد الأقصى"));
    maximumPrompt.setGeometry(places.maximumPrompt);
    maximumPrompt.setFont(toolkit::makeFont(QStringLiteral("Traditional Arabic"), 15.75, true));
    maximumPrompt.setForeColour(toolkit::SystemHighlight);
    maximumPrompt.setBackColour(toolkit::SystemWindowBackground);
    maximumPrompt.setTransparent(true);
    maximumPrompt.setAlignment(Alignment::Right);
    maximumPrompt.setRightToLeft(true);
    // A smaller size keeps the caption in its box rather than wrapping it
    // out of sight.
    toolkit::fitLabelCaption(maximumPrompt, toolkit::FitTo::WidthAndHeight);

    // Labels lie on the window's own surface, beneath the buttons and the
    // text box: a long number runs under "اختر" and never takes its clicks.
    resultLabel.widget()->lower();
    maximumPrompt.widget()->lower();

    // The labels take no focus, so the chain is the buttons and the text box.
    setTabOrder(chooseButton.widget(), maximumBox.widget());
    setTabOrder(maximumBox.widget(), newButton.widget());
    setTabOrder(newButton.widget(), exitButton.widget());

    // For those who listen to the window: the box is named by the caption
    // beside it, and the number is told once, when it stays.
    maximumPrompt.setBuddy(maximumBox);
    resultLabel.setAnnouncedOnly();
    // Enter in the box chooses, as "اختر" does.
    maximumBox.onKeyPress([this](int keyAscii) { maximumBoxKeyPressed(keyAscii); });

    if (m_witnessed) {
        // A band of its own below the window's controls, which stay where
        // they are; Enter in its box chooses too.
        m_witnessLine = std::make_unique<app::WitnessLine>(
            this, app::WitnessLine::Binds::Maximum,
            app::WitnessLineServices{m_recorder, *m_witnessed, m_messages}, WitnessPoints);
        // As wide as the commitment needs on a row of its own in the hall's
        // type: the window grows to the right of its controls for it.
        const float band = std::max(InnerWidth - 2 * WitnessEdge, m_witnessLine->preferredWidth());
        m_witnessLine->place(WitnessEdge, InnerHeight, band);
        const auto fitBand = [this, band] {
            setInnerSize(band + 2 * WitnessEdge,
                         InnerHeight + m_witnessLine->height() + WitnessEdge);
        };
        fitBand();
        m_witnessLine->onHeightChanged(fitBand);
        m_witnessLine->onEnter([this] { chooseButtonClicked(); });
        setTabOrder(exitButton.widget(), m_witnessLine->line().widget());
        // The maximum is bound once it is typed: when the box is left, as
        // when Enter is pressed in it.
        connect(maximumBox.lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (!maximumBox.hasFocus()) {
                maximumBoxLostFocus();
            }
        });
    }
}

void NumberWindow::finishWitnessedDraw()
{
    if (m_witnessLine) {
        m_witnessLine->finish();
    }
}

NumberWindow::~NumberWindow()
{
    // The box's widget goes with the form, after the window's members: a
    // focus it loses then must not reach them.
    disconnect(maximumBox.lineEdit(), nullptr, this, nullptr);
}

void NumberWindow::showNumber(const QString &caption)
{
    // The label fits itself to the number and grows out from the middle of
    // the place it was given. A number too wide for the room between the
    // buttons at the full size gets the largest size at which it fits, so
    // that every digit stays in sight and no button is covered.
    const double tpp = toolkit::twipsPerPixel(resultLabel.label());
    const double room = double(NumberRoomRight - NumberRoomLeft) / tpp;
    const double height = double(NumberRoomBottom - NumberTop) / tpp;
    // A few pixels spare for the letters' bearings, which the label's own
    // size takes in and the type's advance does not.
    const QFont font = toolkit::fontToFit(m_numberFont, {caption}, room - 4, height);
    resultLabel.setFont(font);
    resultLabel.setCaption(caption);
    const float half = resultLabel.width() / 2;
    resultLabel.setLeft(
        std::clamp(NumberCentre - half, NumberRoomLeft, NumberRoomRight - 2 * half));
    // A smaller number stands on the middle of the line a full-size one takes.
    const double lower = QFontMetricsF(m_numberFont).height() - QFontMetricsF(font).height();
    resultLabel.setTop(NumberTop + float(std::max(0.0, lower) * tpp / 2));
}

void NumberWindow::formLoad()
{
    newButton.setEnabled(false);
    m_random.seedFromClock();
}

void NumberWindow::formActivate()
{
    // Back from the message that asked for the hall's value, the value goes
    // into its own box, not after the maximum.
    if (m_witnessLine && m_witnessLine->asksForValue()) {
        m_witnessLine->focusBox();
        return;
    }
    maximumBox.setFocus();
}

bool NumberWindow::confirmMaximum()
{
    const QString text = maximumBox.text();
    return m_witnessLine->bindTo(app::WitnessBinding::ofMaximum(text, values::leadingNumber(text)),
                                 QLatin1String(record::MaximumChangedReason));
}

void NumberWindow::maximumBoxKeyPressed(int keyAscii)
{
    if (keyAscii != toolkit::EnterKey) {
        return;
    }
    // With witnessed draws, the first Enter after a maximum is typed puts
    // the line up for it; the hall then gives its value.
    if (m_witnessLine && !maximumBox.text().isEmpty() && !confirmMaximum()) {
        return;
    }
    chooseButtonClicked();
}

void NumberWindow::maximumBoxLostFocus()
{
    if (!maximumBox.text().isEmpty()) {
        confirmMaximum();
    }
}

// From the click to the result, the maximum stays as the draw was bound to it.
void NumberWindow::holdMaximum(bool held)
{
    maximumBox.lineEdit()->setReadOnly(held);
    newButton.setEnabled(!held);
}

void NumberWindow::chooseButtonClicked()
{
    if (maximumBox.text().isEmpty()) {
        m_messages.showMessage(this, QStringLiteral("من فضلك أدخل الرقم"));
        return;
    }
    if (m_witnessLine) {
        if (!confirmMaximum() || !m_witnessLine->startDraw()) {
            return;
        }
        m_maximumText = m_witnessLine->binding()->maximumText;
        holdMaximum(true);
    }
    tickTimer.setEnabled(true);
    noiseTimer.setEnabled(true);
    m_ticks = 0;
}

void NumberWindow::newButtonClicked()
{
    maximumBox.setText(QString());
    showNumber(QString());
    clearDrawing();
    maximumBox.setFocus();
}

void NumberWindow::exitButtonClicked()
{
    toolkit::endProgram();
}

void NumberWindow::tickTimerTicked()
{
    if (m_ticks != NumberTicks) {
        ++m_ticks;
        const QString maximumText = m_witnessLine ? m_maximumText : maximumBox.text();
        const double m = values::leadingNumber(maximumText);
        if (m_ticks == NumberTicks) {
            // The number that stays on show comes from a draw seed of its
            // own, not from the run's stream, and goes into the record.
            NumberPick pick = pickNumber(maximumText, m, m_seeds);
            showNumber(pick.caption);
            if (m_witnessLine) {
                holdMaximum(false);
                m_witnessLine->recordDraw({{pick.record.row}, {}, {}});
                return;
            }
            newButton.setEnabled(true);
            m_recorder.add(std::move(pick.record));
            return;
        }
        const double r = m_random.next();
        const double n = values::truncValue(m * r + 1);
        showNumber(values::numberText(n));
        newButton.setEnabled(!m_witnessLine);
    } else {
        tickTimer.setEnabled(false);
        noiseTimer.setEnabled(false);
        m_noiseRunning = false;
        resultLabel.announce();
    }
}

void NumberWindow::noiseTimerTicked()
{
    // A tick that falls due inside this loop's own event pump is dropped by
    // the timer itself: there is only ever one loop, and m_noiseRunning
    // belongs to it.
    // The pump may end the program and take this window with it; the loop
    // then leaves without touching anything of the window again.
    const EventPump pump = m_pump;
    m_noiseRunning = true;
    int counter = 1;
    clearDrawing();
    // The counter goes back to 1 long before it could reach its limit: the
    // loop ends only when the last tick stops the noise, or with the program.
    for (;;) {
        drawDot(*this, m_random);
        ++counter;
        if (counter == NoiseCounterReset) {
            counter = 1;
            clearDrawing();
        }
        if (!m_noiseRunning) {
            break;
        }
        pump();
        if (toolkit::isProgramEnding()) {
            return;
        }
    }
}

} // namespace number
