// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/witness_line.h"

#include "record/draw_seed.h"
#include "toolkit/fonts.h"
#include "toolkit/twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRect>

#include <algorithm>

namespace app {

namespace {

// Twips: the gap between the line and the box's row, and that row's parts.
constexpr float Gap = 100;
constexpr float PromptShare = 0.4f;
constexpr float LongestBox = 4200;

constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Black = 0x000000;
constexpr quint32 LightYellow = 0x80FFFF;

// Hex digits kept in their own order inside the Arabic line: groups of
// digits alone would otherwise be laid out right to left.
QString leftToRight(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

const QString AskForTheHallsValue =
    QStringLiteral("اكتب قيمة القاعة أولًا: رقمًا ينادي به أحد الحاضرين، أو أرقام ورقة نقدية، "
                   "بعد أن يُصوَّر السطر.");

WitnessLine::WitnessLine(QWidget *form, double points) : m_line(form), m_prompt(form), m_box(form)
{
    const QFont big = toolkit::makeFont("Arial", points, true);
    // Two rows of the type as the fonts in use space them (the Arabic ones
    // space their lines wide), and a little room.
    const int rows = QFontMetrics(big, form)
                         .boundingRect(QRect(0, 0, 4000, 1000), Qt::AlignLeft,
                                       QStringLiteral("السحب 1\nالالتزام 0000"))
                         .height() +
                     12;
    m_lineHeight = float(toolkit::pixelsToTwips(rows, form));
    m_line.setFont(big);
    m_line.setBackColour(White);
    m_line.setForeColour(Black);
    m_line.setBorderSingle(true);
    m_line.setAlignment(toolkit::Alignment::Right);
    m_line.setRightToLeft(true);
    m_line.widget()->setAccessibleName(QStringLiteral("سطر السحب بشاهد"));
    m_line.label()->setWordWrap(false);

    m_prompt.setCaption(QStringLiteral("قيمة القاعة:"));
    m_prompt.setFont(big);
    m_prompt.setBackColour(LightYellow);
    m_prompt.setAlignment(toolkit::Alignment::Centre);
    m_prompt.setRightToLeft(true);
    m_prompt.setBuddy(m_box);

    m_box.setFont(big);
    m_box.setAlignment(toolkit::Alignment::Right);
    m_box.setRightToLeft(true);
    m_box.lineEdit()->setMaxLength(int(record::LongestWitness));
    // The hall's value goes into the seed and the record as it is seen: a
    // pasted line end, which nobody sees, does not go in.
    m_box.takeOneLine();
    m_box.widget()->setAccessibleName(QStringLiteral("قيمة القاعة"));
    m_box.widget()->setAccessibleDescription(
        QStringLiteral("القيمة التي تعطيها القاعة للسحب، من 1 إلى 40 حرفًا"));
}

void WitnessLine::place(float left, float top, float width)
{
    m_line.setGeometry(left, top, width, m_lineHeight);
    const float boxTop = top + m_lineHeight + Gap;
    const float boxHeight = boxRowHeight();
    // Right to left: the prompt at the right end, the box to its left.
    const float promptWidth = std::min(width * PromptShare, LongestBox * 0.7f);
    const float boxWidth = std::min(width - promptWidth, LongestBox);
    m_prompt.setGeometry(left + width - promptWidth, boxTop, promptWidth, boxHeight);
    m_box.setGeometry(left + width - promptWidth - boxWidth, boxTop, boxWidth, boxHeight);
}

float WitnessLine::boxRowHeight() const
{
    return m_lineHeight / 2;
}

float WitnessLine::height() const
{
    return m_lineHeight + Gap + boxRowHeight();
}

void WitnessLine::showNames(quint64 draw, qsizetype names, const QString &listSha256,
                            const QString &commitment)
{
    const QString text = QStringLiteral("السحب %1 — %2 اسمًا — القائمة %3\nالالتزام %4");
    show(text.arg(draw).arg(names).arg(listSha256.left(16), record::shownCommitment(commitment)),
         text.arg(draw).arg(names).arg(leftToRight(listSha256.left(16)),
                                       leftToRight(record::shownCommitment(commitment))));
}

void WitnessLine::showNumber(quint64 draw, const QString &commitment)
{
    const QString text = QStringLiteral("السحب %1\nالالتزام %2");
    show(text.arg(draw).arg(record::shownCommitment(commitment)),
         text.arg(draw).arg(leftToRight(record::shownCommitment(commitment))));
}

void WitnessLine::show(const QString &caption, const QString &shown)
{
    m_line.setCaption(caption, shown);
    // Read out as it stands, for those who listen to the window.
    m_line.widget()->setAccessibleDescription(caption);
}

void WitnessLine::onEnter(std::function<void()> handler)
{
    m_box.onKeyPress([handler = std::move(handler)](int keyAscii) {
        if (keyAscii == toolkit::EnterKey) {
            handler();
        }
    });
}

} // namespace app
