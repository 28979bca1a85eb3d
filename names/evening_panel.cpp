// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/evening_panel.h"

#include "toolkit/caption_fit.h"
#include "toolkit/fonts.h"
#include "toolkit/list/list_box.h"
#include "toolkit/list/list_model.h"
#include "toolkit/message_box.h"
#include "toolkit/twips.h"
#include "values/shown_name.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace names {

namespace {

// Runs the controls for an evening of several draws: how many winners, which prize, the winners so
// far, an absent winner and a new evening. The evening itself is kept in m_run; after a change to
// it, showEvening brings the list's marks, the absent button and the winners label into line.
// place works out how many winners have room, and readyToDraw passes that on before a draw. draw
// hands its rows back to the caller, while the two buttons give theirs straight to the recorder.
const QString CountCaption = QStringLiteral("عدد الفائزين:");
const QString PrizeCaption = QStringLiteral("الجائزة:");
const QString WinnersHeading = QStringLiteral("الفائزون:");
const QString WinnersName = QStringLiteral("الفائزون في هذه الأمسية");
const QString AbsentCaption = QStringLiteral("غائب");
const QString NewEveningCaption = QStringLiteral("أمسية جديدة");
// What a name out of the evening's draw is marked with, for those who listen.
const QString OutMark = QStringLiteral("خارج السحب");

const QString AskAbsent =
    QStringLiteral("هل الفائز الأخير، %1، غائب عن القاعة؟\nيُسجَّل غائبًا، ويبقى خارج سحوبات "
                   "هذه الأمسية، ولا يمكن التراجع عن ذلك. ثم اسحب من جديد.");
const QString AskNewEvening =
    QStringLiteral("بدء أمسية جديدة؟\nيعود كل الأسماء إلى السحب، ومنهم فائزو هذه الأمسية. "
                   "تبقى هذه الأمسية كما هي في سجل السحوبات.");
const QString CannotReadRecord =
    QStringLiteral("تعذّرت قراءة سجل السحوبات draws.csv، فلا يُعرف من فاز في هذه الأمسية قبل "
                   "الآن: تبدأ أمسية جديدة مع أول سحب.");

// The winners so far are read from the back of the hall, in type larger than
// the list's 12 points; the boxes and buttons are the operator's.
constexpr double WinnersPoints = 20;
constexpr double ControlPoints = 16;
// Set as the line edit's maximum length, so neither typing nor pasting gets past it.
constexpr int LongestPrize = 200;

// Colours are 0x00BBGGRR, with red in the lowest byte: Blue is 0x00FF0000, and LightYellow,
// 0x0080FFFF, has full red and green with blue at 0x80.
constexpr quint32 Black = 0x00000000;
constexpr quint32 Blue = 0x00FF0000;
constexpr quint32 DarkBlue = 0x00800000;
constexpr quint32 LightYellow = 0x0080FFFF;
constexpr quint32 PaleYellow = 0x00C0FFFF;
constexpr quint32 LightOrange = 0x0080C0FF;

// Twips of room around a caption in its control.
constexpr float CaptionRoom = 240;
// The count box holds two digits.
constexpr float CountBoxWidth = 900;
constexpr float PrizeBoxWidth = 6000;

// Measured in pixels against the form's own screen resolution, then turned into twips, so that the
// width suits the screen the form is on.
float textTwips(const QFont &font, const QString &text, const QWidget *form)
{
    const int pixels = QFontMetrics(font, form).horizontalAdvance(text);
    return float(toolkit::pixelsToTwips(pixels, form));
}

// One row of the type, and a little room.
float rowTwips(const QFont &font, const QWidget *form)
{
    // The 8 is in pixels and is added before the conversion to twips.
    return float(toolkit::pixelsToTwips(QFontMetrics(font, form).height() + 8, form));
}

// The draw's prize, as large as the congratulation line under it.
QFont prizeFont()
{
    return toolkit::makeFont("Arabic Transparent", 24, true);
}

void centreText(toolkit::Label &label)
{
    // Set on the QLabel itself, which adds the vertical centring; the constructor calls this after
    // the control's own setAlignment, so this setting comes last.
    label.label()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignAbsolute);
}

} // namespace

EveningPanel::EveningPanel(QWidget *form, toolkit::ListBox &names, toolkit::MessageBox &messages,
                           record::DrawRecorder &recorder, const QFont &winnerRow)
    : countPrompt(form), countBox(form), prizePrompt(form), prizeBox(form), winnersSoFar(form),
      absentButton(form), newEveningButton(form), prizeLine(form), m_names(names),
      m_messages(messages), m_recorder(recorder), m_form(form),
      m_controlFont(toolkit::makeFont("Arabic Transparent", ControlPoints, true))
{
    const QFont &big = m_controlFont;
    const float row = rowTwips(big, form);
    // The height of one winner's row in twips, from the caller's font; place divides by it. The
    // floating-point metrics keep fractions of a pixel that would add up over many rows.
    m_winnerRow =
        float(QFontMetricsF(winnerRow, form).lineSpacing() * toolkit::twipsPerPixel(form));

    for (toolkit::Label *prompt : {&countPrompt, &prizePrompt}) {
        prompt->setFont(big);
        prompt->setBackColour(LightYellow);
        prompt->setForeColour(Black);
        prompt->setAlignment(toolkit::Alignment::Centre);
        centreText(*prompt);
    }
    countPrompt.setCaption(CountCaption);
    prizePrompt.setCaption(PrizeCaption);
    countPrompt.setBuddy(countBox);
    prizePrompt.setBuddy(prizeBox);
    // The boxes in m_sizes hold sizes only, with left and top at 0; place gives a copy of them to
    // the layout.
    m_sizes.countPrompt = {0, 0, textTwips(big, CountCaption, form) + CaptionRoom, row};
    m_sizes.prizePrompt = {0, 0, textTwips(big, PrizeCaption, form) + CaptionRoom, row};

    for (toolkit::TextBox *box : {&countBox, &prizeBox}) {
        box->setFont(big);
        box->setForeColour(Blue);
        box->takeOneLine();
    }
    countBox.setAlignment(toolkit::Alignment::Centre);
    // This limits the length, not the kind of character, so the text still has to go through
    // winnersAsked before it counts as a number.
    countBox.lineEdit()->setMaxLength(2);
    countBox.setText(QStringLiteral("1"));
    countBox.widget()->setAccessibleName(QStringLiteral("عدد الفائزين"));
    countBox.widget()->setAccessibleDescription(
        QStringLiteral("كم فائزًا يعطي السحب التالي، من 1 إلى %1").arg(MostWinnersInOneDraw));
    prizeBox.setAlignment(toolkit::Alignment::Right);
    prizeBox.lineEdit()->setMaxLength(LongestPrize);
    prizeBox.widget()->setAccessibleName(QStringLiteral("الجائزة"));
    prizeBox.widget()->setAccessibleDescription(
        QStringLiteral("الجائزة التي يُسحب لها السحب التالي، ويجوز أن تبقى فارغة"));
    m_sizes.countBox = {0, 0, CountBoxWidth, row};
    m_sizes.prizeBox = {0, 0, PrizeBoxWidth, row};

    winnersSoFar.setFont(toolkit::makeFont("Arabic Transparent", WinnersPoints, true));
    winnersSoFar.setBackColour(PaleYellow);
    winnersSoFar.setForeColour(DarkBlue);
    winnersSoFar.setBorderSingle(true);
    winnersSoFar.setAlignment(toolkit::Alignment::Right);
    // Without AlignAbsolute, Qt would turn AlignRight into left once the control is set to read
    // from right to left, as it is further down.
    winnersSoFar.label()->setAlignment(Qt::AlignRight | Qt::AlignTop | Qt::AlignAbsolute);
    // One entry must stay one line, because showWinnersSoFar counts lines to see what fits; it
    // shortens the long ones itself.
    winnersSoFar.label()->setWordWrap(false);
    winnersSoFar.widget()->setAccessibleName(WinnersName);

    for (toolkit::Button *button : {&absentButton, &newEveningButton}) {
        button->setFont(big);
    }
    absentButton.setCaption(AbsentCaption);
    newEveningButton.setCaption(NewEveningCaption);
    absentButton.widget()->setAccessibleDescription(
        QStringLiteral("يسجّل الفائز الأخير غائبًا عن القاعة"));
    newEveningButton.widget()->setAccessibleDescription(
        QStringLiteral("يبدأ أمسية جديدة يعود فيها كل الأسماء إلى السحب"));
    // Buttons stand 150 twips taller than the boxes and prompts beside them.
    const float buttonRow = row + 150;
    m_sizes.absentButton = {0, 0, textTwips(big, AbsentCaption, form) + 2 * CaptionRoom, buttonRow};
    m_sizes.newEveningButton = {0, 0, textTwips(big, NewEveningCaption, form) + 2 * CaptionRoom,
                                buttonRow};

    prizeLine.setFont(prizeFont());
    prizeLine.setBackColour(LightOrange);
    prizeLine.setForeColour(Black);
    prizeLine.setAlignment(toolkit::Alignment::Centre);
    centreText(prizeLine);
    prizeLine.label()->setWordWrap(false);
    prizeLine.setVisible(false);
    // Only the height is measured here: the text changes from draw to draw, so no caption can give
    // a width.
    m_sizes.prizeLine = {0, 0, 0, rowTwips(prizeFont(), form)};

    // The list's type is spelled out because the pointers are to different control classes, from
    // which the loop could not deduce one.
    for (toolkit::Control *c : std::initializer_list<toolkit::Control *>{
             &countPrompt, &countBox, &prizePrompt, &prizeBox, &winnersSoFar, &absentButton,
             &newEveningButton, &prizeLine}) {
        c->setRightToLeft(true);
    }
    // Both handlers hold this panel's address, so the panel must stay where it was made for as
    // long as its buttons can be clicked.
    absentButton.onClick([this] { absentButtonClicked(); });
    newEveningButton.onClick([this] { newEveningButtonClicked(); });
    showWinnersSoFar();
    // The button waits for showEvening, which enables it when the run has a winner who can be
    // marked absent.
    absentButton.setEnabled(false);
}

// Takes over what EveningLoad read. An unreadable record arrives without an evening, so the run
// starts with none, and the text for the operator is returned rather than shown here.
std::optional<QString> EveningPanel::load(LoadedEvening loaded)
{
    // Only the evening is moved out, so loaded.unreadable can still be read below.
    m_run = EveningRun(std::move(loaded.evening));
    showEvening();
    if (loaded.unreadable) {
        return CannotReadRecord;
    }
    return std::nullopt;
}

void EveningPanel::place(MainControls &laidOut, float top)
{
    // A copy, so that the measured sizes in m_sizes outlast a narrow layout and the next call
    // starts from them again.
    EveningControls e = m_sizes;
    layOutEvening(laidOut, top, e);
    countPrompt.setGeometry(e.countPrompt);
    countBox.setGeometry(e.countBox);
    prizePrompt.setGeometry(e.prizePrompt);
    prizeBox.setGeometry(e.prizeBox);
    winnersSoFar.setGeometry(e.winnersSoFar);
    absentButton.setGeometry(e.absentButton);
    newEveningButton.setGeometry(e.newEveningButton);
    prizeLine.setGeometry(e.prizeLine);
    // In a narrow band the buttons share what there is, in smaller type.
    absentButton.setFont(m_controlFont);
    newEveningButton.setFont(m_controlFont);
    // Fitting starts from the full control font set just above; otherwise type made smaller for a
    // narrow window would stay small in a wider one.
    toolkit::fitButtonCaptions(absentButton, {AbsentCaption});
    toolkit::fitButtonCaptions(newEveningButton, {NewEveningCaption});
    m_winnersRoom = e.winnersRoom;
    // Whole rows only: with 1000 twips left after the pad and rows of 300, the cast turns 3.33
    // into 3. The lower bound of 1 keeps a row height of zero out of the division.
    m_mostAtOnce = int((m_winnersRoom - WinnersPad) / std::max(1.0f, m_winnerRow));
    // The label has a new size, so the winners' lines are cut afresh to fit it.
    showWinnersSoFar();
}

// Asks the run whether the list, the count typed and the room from the latest place call allow a
// draw. The reason for a refusal is shown here, so the caller has only to stop on false.
bool EveningPanel::readyToDraw()
{
    const std::optional<QString> refusal =
        m_run.refusal(m_names.model()->items(), m_names.count(), winnersAsked(), m_mostAtOnce);
    if (refusal) {
        m_messages.showMessage(m_form, *refusal);
        return false;
    }
    return true;
}

// Does not check for a refusal itself, so readyToDraw comes first, with the list left unchanged in
// between. The winners' names go out through the parameter, and the rows to be recorded are the
// result.
record::PendingRows EveningPanel::draw(record::DrawSeedSource &seeds, QStringList &winners)
{
    const QString prize = prizeBox.text();
    // A public seed is bound to the list it draws from, as a single draw's.
    const record::DrawSeed seed = seeds.nextNamesSeed(m_names.model()->items(), m_names.count());
    // A count that cannot be read falls back to 1 here, so an empty optional is not dereferenced.
    record::EveningPick pick =
        m_run.draw(m_names.model()->items(), m_names.count(), seed, winnersAsked().value_or(1),
                   prize, QDateTime::currentDateTime());
    winners.clear();
    for (const record::EveningWinner &winner : pick.winners) {
        // The pick counts positions from 1 and the list counts rows from 0: position 1 is row 0.
        winners.append(m_names.itemHead(winner.position - 1));
    }
    if (prize.isEmpty()) {
        prizeLine.setVisible(false);
    } else {
        const QString shown = PrizeCaption + u' ' + values::shownText(prize);
        // The caption takes the prize twice, as typed and in its shown form; the fitting below
        // measures the shown form, since that is what takes up the room.
        prizeLine.setCaption(PrizeCaption + u' ' + prize, shown);
        // From the line's own size each time: a long prize does not leave
        // the next one small.
        toolkit::fitLabelCaption(prizeLine, prizeFont(), shown);
        prizeLine.setVisible(true);
    }
    // Comes after the run's draw, so that the new winners are already among the names marked as
    // out.
    showEvening();
    return {std::move(pick.rows), m_names.model()->items(), {}};
}

QList<qsizetype> EveningPanel::outPositions()
{
    QList<qsizetype> positions;
    for (const qsizetype index : m_run.outIndexes(m_names.model()->items(), m_names.count())) {
        // The run gives indexes from 0 and callers get positions from 1, so index 0 becomes 1.
        positions.append(index + 1);
    }
    return positions;
}

std::optional<int> EveningPanel::winnersAsked() const
{
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // argument.
    return names::winnersAsked(countBox.text());
}

void EveningPanel::namesAdded()
{
    // Added names may include some that are out of the evening's draw, so the marks are worked out
    // again over the whole list. The evening has not changed, so the rest of the panel stays as it
    // is.
    m_names.setMarks(m_run.outIndexes(m_names.model()->items(), m_names.count()), OutMark);
}

void EveningPanel::absentButtonClicked()
{
    // last() below needs a list that is not empty, so this return has to come before the name is
    // read.
    if (!m_run.canMarkAbsent()) {
        return;
    }
    const QString name = m_run.evening().winners().last().name;
    if (!m_messages.askYesNo(m_form, AskAbsent.arg(values::shownText(name)))) {
        return;
    }
    // The run may still give no row; then nothing is recorded, and the panel is only shown again.
    if (std::optional<record::DrawRow> row = m_run.markAbsent(QDateTime::currentDateTime())) {
        m_recorder.add(record::PendingRows{{std::move(*row)}, {}, {}});
    }
    showEvening();
}

void EveningPanel::newEveningButtonClicked()
{
    if (!m_messages.askYesNo(m_form, AskNewEvening)) {
        return;
    }
    // openNew changes the run as it makes the row, so this must come before showEvening, which
    // would otherwise mark the names from the old evening.
    m_recorder.add(record::PendingRows{{m_run.openNew(QDateTime::currentDateTime())}, {}, {}});
    // The line belongs to the last draw of the evening just closed.
    prizeLine.setVisible(false);
    showEvening();
    // The callback is optional, and runs last so that it finds the marks and the winners label
    // already renewed.
    if (m_newEvening) {
        m_newEvening();
    }
}

// Has to follow each change to m_run, as it does in load, draw and both button handlers; the marks
// and the button do not follow the run by themselves.
void EveningPanel::showEvening()
{
    m_names.setMarks(m_run.outIndexes(m_names.model()->items(), m_names.count()), OutMark);
    absentButton.setEnabled(m_run.canMarkAbsent());
    showWinnersSoFar();
}

void EveningPanel::showWinnersSoFar()
{
    // Two forms of the same lines: this one stays whole for the caption's text and the accessible
    // description, while the other is cut for the screen.
    const QStringList read = winnersSoFarLines(m_run.evening(), TextForm::Read);
    QStringList shown = winnersSoFarLines(m_run.evening(), TextForm::Shown);
    // Cut to the newest when the band is too low for them all; the heading
    // stays, and those who listen hear them all.
    QLabel *label = winnersSoFar.label();
    const QFontMetrics metrics(label->font(), label);
    const QRect room = label->contentsRect();
    // Leaves 8 pixels spare; in a very narrow label this can go below zero, hence the lower bounds
    // where it is used.
    const int width = room.width() - 8;
    for (QString &line : shown) {
        line = metrics.elidedText(line, Qt::ElideRight, std::max(0, width));
    }
    const auto height = [&](const QStringList &lines) {
        // The rectangle is over a million pixels high and wrapping is not asked for, so the height
        // found depends on the number of lines and not on the room given.
        return metrics
            .boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), Qt::AlignRight,
                          lines.join(u'\n'))
            .height();
    };
    const QString cut = QStringLiteral("…");
    const qsizetype all = shown.size();
    // Once a line has been dropped, the mark for the cut needs a line too. With room for five
    // lines and six entries, the first removal gains nothing, and the loop stops at heading, mark
    // and three entries.
    const auto fits = [&] {
        const QStringList above =
            shown.size() < all ? QStringList{WinnersHeading, cut} : QStringList{WinnersHeading};
        return height(above + shown) <= room.height();
    };
    // May end with no entries at all in a very low band; the heading and the mark are then still
    // shown.
    while (!shown.isEmpty() && !fits()) {
        shown.removeFirst();
    }
    if (shown.size() < all) {
        // Put in before the heading, so that the heading ends up on top and the mark stands where
        // the older lines were.
        shown.prepend(cut);
    }
    shown.prepend(WinnersHeading);
    winnersSoFar.setCaption(QStringList(read).join(u'\n'), shown.join(u'\n'));
    winnersSoFar.widget()->setAccessibleDescription(read.isEmpty() ? QStringLiteral("لا أحد بعد")
                                                                   : read.join(u'\n'));
}

} // namespace names
