// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/witness_line.h"

#include "record/evening.h"
#include "toolkit/fonts.h"
#include "toolkit/message_box.h"
#include "toolkit/twips.h"
#include "values/heard_value.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace app {

namespace {

// Twips: the gap between the line and the box's row.
constexpr float Gap = 60;
// Pixels: the room inside the line's frame around its text.
constexpr int Margin = 4;
// The rows' spacing, in the Latin face's own: the Arabic face spaces its
// lines for marks stacked far above and below the letters, which the line's
// words do not have, and the line would take the window's height.
constexpr double RowSpacing = 1.12;
// Below the last row, for the letters that reach below the line.
constexpr double BelowLastRow = 0.2;

// The height of a capital letter of the line's type, as a share of the
// screen's height: the digits are read, and photographed, from the back of
// the hall.
constexpr double CapShare = 0.0255;

constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Black = 0x000000;
constexpr quint32 LightYellow = 0x80FFFF;

// The line's type: bold, of the size given or larger, so that its capitals
// stand CapShare of the screen's height high.
QFont lineFont(const QWidget *form, double points)
{
    QFont font = toolkit::makeFont(QStringLiteral("Arial"), points, true);
    const QScreen *screen = form->screen();
    if (!screen) {
        return font;
    }
    const double wanted = CapShare * screen->geometry().height();
    while (QFontMetricsF(font, form).capHeight() < wanted) {
        font.setPointSizeF(font.pointSizeF() + 0.25);
    }
    return font;
}

} // namespace

const QString AskForTheHallsValue =
    QStringLiteral("اكتب قيمة القاعة أولًا: رقمًا ينادي به أحد الحاضرين، أو أرقام ورقة نقدية، "
                   "بعد أن يُصوَّر السطر.");

const QString HallsValueHasHiddenMarks = QStringLiteral(
    "في قيمة القاعة حرف لا يُرى (مسافة بلا عرض، أو علامة اتجاه، أو ما يشبهها)، فلا تُقبل: "
    "امسح المربع واكتب القيمة كما تُسمع.");

WitnessLine::WitnessLine(QWidget *form, Binds binds, const WitnessLineServices &services,
                         double points)
    : m_recorder(services.recorder), m_seeds(services.seeds), m_messages(services.messages),
      m_form(form), m_binds(binds), m_font(lineFont(form, points)), m_line(form), m_prompt(form),
      m_box(form)
{
    m_line.setFont(m_font);
    m_line.setBackColour(White);
    m_line.setForeColour(Black);
    m_line.setBorderSingle(true);
    m_line.setAlignment(toolkit::Alignment::Right);
    m_line.setRightToLeft(true);
    m_line.label()->setWordWrap(false);
    m_line.label()->setTextFormat(Qt::RichText);
    m_line.label()->setMargin(Margin);
    // The margin alone: a framed label would also keep half a letter's
    // width free above its text.
    m_line.label()->setIndent(0);
    // A reader reaches the line with the keyboard and reads it out, digits
    // and all; it names the line by what it shows.
    m_line.widget()->setFocusPolicy(Qt::TabFocus);
    m_line.widget()->setAccessibleDescription(QStringLiteral("سطر السحب بشاهد"));

    m_prompt.setCaption(QStringLiteral("قيمة القاعة:"));
    m_prompt.setFont(m_font);
    m_prompt.setBackColour(LightYellow);
    m_prompt.setAlignment(toolkit::Alignment::Centre);
    m_prompt.setRightToLeft(true);
    m_prompt.label()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignAbsolute);
    m_prompt.setBuddy(m_box);

    m_box.setFont(m_font);
    m_box.setAlignment(toolkit::Alignment::Right);
    m_box.setRightToLeft(true);
    m_box.lineEdit()->setMaxLength(int(record::LongestWitness));
    // The hall's value goes into the seed and the record as it is seen: a
    // pasted line end, which nobody sees, does not go in.
    m_box.takeOneLine();
    m_box.widget()->setAccessibleName(QStringLiteral("قيمة القاعة"));
    m_box.widget()->setAccessibleDescription(
        QStringLiteral("القيمة التي تعطيها القاعة للسحب، من 1 إلى 40 حرفًا"));
    QWidget::setTabOrder(m_line.widget(), m_box.widget());
}

WitnessLine::~WitnessLine()
{
    // What the writer reports back goes to this line's controls: none is
    // left on its way when they go.
    m_recorder.flush();
}

void WitnessLine::onHeightChanged(std::function<void()> handler)
{
    m_heightChanged = std::move(handler);
}

int WitnessLine::rowPixels() const
{
    return int(QFontMetricsF(m_font, m_form).lineSpacing() * RowSpacing + 0.5);
}

float WitnessLine::lineHeight(int rows) const
{
    // As the line's own label sets the rows, and below the last some room
    // for the letters that reach below it.
    QLabel label;
    label.setFont(m_font);
    label.setFrameShape(m_line.label()->frameShape());
    label.setMargin(Margin);
    label.setIndent(0);
    label.setTextFormat(Qt::RichText);
    label.setText(
        rowsMarkup(QStringList(rows, QStringLiteral("السحب 1 الالتزام 0000")), rowPixels()));
    const double pixels = label.sizeHint().height() + BelowLastRow * rowPixels();
    return float(toolkit::pixelsToTwips(int(pixels + 0.5), m_form));
}

float WitnessLine::boxHeight() const
{
    // As high as the box needs for its type, and the prompt beside it too.
    return float(toolkit::pixelsToTwips(m_box.lineEdit()->sizeHint().height(), m_form));
}

float WitnessLine::preferredWidth() const
{
    // The commitment with its name on one row, and the draw's number with
    // what it is bound to.
    const QFontMetricsF metrics(m_font, m_form);
    double pixels = 0;
    for (const LineGroup &group : drawText(999, widestBinding(), QString(64, u'e'))) {
        pixels =
            std::max(pixels, metrics.horizontalAdvance(packedRows({group}, metrics, 1e9).first()));
    }
    return float(toolkit::pixelsToTwips(int(pixels + 0.5) + 2 * Margin + 8, m_form));
}

WitnessBinding WitnessLine::widestBinding() const
{
    if (m_binds == Binds::Maximum) {
        return WitnessBinding::ofMaximum(QStringLiteral("9999"), 0);
    }
    WitnessBinding widest = WitnessBinding::ofList(9999, QString(64, u'e'));
    if (m_binding && m_binding->winners > 0) {
        widest.winners = 10;
        widest.out.resize(999);
    }
    return widest;
}

void WitnessLine::place(float left, float top, float width)
{
    m_left = left;
    m_top = top;
    m_width = width;
    // Room for the rows of the longest line there is likely to be, so that
    // the box below it stays where it is from one draw to the next (a
    // longer one, the message of a commitment not written among them, makes
    // it grow).
    const QFontMetricsF metrics(m_font, m_form);
    const double room = toolkit::twipsToPixels(width, m_form) - 2 * Margin - 4;
    QList<LineGroup> longest = drawText(999, widestBinding(), QString(64, u'e'));
    LastDraw last;
    last.draw = 999;
    last.value = QStringLiteral("4711");
    last.head = LastDraw::Head::Written;
    last.headDraw = 999;
    last.headSha256 = QByteArray(32, '\xee');
    longest.append(lastDrawText(last));
    m_rows = int(packedRows(longest, metrics, room).size());
    placeControls();
    show();
}

void WitnessLine::placeControls()
{
    const float lineTwips = lineHeight(m_rows);
    m_line.setGeometry(m_left, m_top, m_width, lineTwips);
    const float boxTop = m_top + lineTwips + Gap;
    const float rowHeight = boxHeight();
    // Right to left: the prompt at the right end, as wide as its caption,
    // and the box to its left, wide enough for a banknote's digits.
    const QFontMetricsF metrics(m_font, m_form);
    const auto twips = [this](double pixels) {
        return float(toolkit::pixelsToTwips(int(pixels + 0.5), m_form));
    };
    const float promptWidth =
        std::min(m_width / 2, twips(metrics.horizontalAdvance(m_prompt.caption()) + 24));
    const float boxWidth = std::min(
        m_width - promptWidth, twips(metrics.horizontalAdvance(QStringLiteral("00000000000000"))));
    m_prompt.setGeometry(m_left + m_width - promptWidth, boxTop, promptWidth, rowHeight);
    m_box.setGeometry(m_left + m_width - promptWidth - boxWidth, boxTop, boxWidth, rowHeight);
}

float WitnessLine::height() const
{
    return m_line.height() + Gap + m_box.height();
}

bool WitnessLine::bindTo(const WitnessBinding &binding, const QString &reason)
{
    if (m_binding == binding && m_state != State::Failed && m_state != State::Waiting) {
        return true;
    }
    m_binding = binding;
    rebind(reason);
    return false;
}

void WitnessLine::bindAnew(const QString &reason)
{
    if (m_binding) {
        rebind(reason);
    }
}

void WitnessLine::rebind(const QString &reason)
{
    switch (m_state) {
    case State::Writing:
        // Its number is not known yet: it is withdrawn as soon as it is.
        m_withdrawWhenWritten = reason;
        m_box.setText({});
        show();
        return;
    case State::Up:
    case State::Drawing:
        withdraw(reason);
        break;
    case State::Waiting:
    case State::Failed:
        break;
    }
    putUp();
}

void WitnessLine::putUp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString commitment = m_seeds.commitment();
    QList<record::DrawRow> rows;
    if (m_opensEvening) {
        // The evening's number is the record's once its opening row is in.
        rows.append(record::eveningOpeningRow(now));
    }
    rows.append(m_binding->isList
                    ? record::namesCommitmentRow(now, commitment, m_binding->entries,
                                                 m_binding->listSha256, m_binding->evening,
                                                 m_binding->out, m_binding->winners)
                    : record::numberCommitmentRow(now, commitment, m_binding->maximumText,
                                                  m_binding->maximum));
    m_state = State::Writing;
    m_withdrawWhenWritten.clear();
    m_asksForValue = false;
    // A value given for another commitment is no value for this one: the
    // hall gives its value after it has seen this line.
    m_box.setText({});
    m_recorder.add(
        record::PendingRows{std::move(rows), {}, reported(&WitnessLine::commitmentWritten)});
    show();
}

void WitnessLine::withdraw(const QString &reason)
{
    m_recorder.add(record::PendingRows{
        {record::withdrawnRow(QDateTime::currentDateTime(), m_commitment, reason)}, {}, {}});
    // The secret of a commitment given up is never used.
    m_seeds.renew();
}

std::function<void(const record::AppendedRows &)>
WitnessLine::reported(void (WitnessLine::*handler)(const record::AppendedRows &))
{
    QLabel *label = m_line.label();
    return [this, label, handler](const record::AppendedRows &appended) {
        QMetaObject::invokeMethod(
            label, [this, handler, appended] { (this->*handler)(appended); }, Qt::QueuedConnection);
    };
}

void WitnessLine::commitmentWritten(const record::AppendedRows &appended)
{
    if (!appended.written || appended.rows.isEmpty()) {
        m_state = State::Failed;
        if (!m_withdrawWhenWritten.isEmpty()) {
            // Nothing to withdraw: the record never had it.
            putUp();
            return;
        }
        show();
        return;
    }
    m_commitment = appended.rows.last();
    m_opensEvening = false;
    m_state = State::Up;
    if (!m_withdrawWhenWritten.isEmpty()) {
        withdraw(m_withdrawWhenWritten);
        putUp();
        return;
    }
    show();
}

bool WitnessLine::startDraw()
{
    switch (m_state) {
    case State::Failed:
        putUp();
        return false;
    case State::Waiting:
    case State::Writing:
    case State::Drawing:
        return false;
    case State::Up:
        break;
    }
    const std::optional<QString> value = values::heardValue(m_box.text());
    if (!value || value->isEmpty()) {
        m_asksForValue = true;
        m_messages.showMessage(m_form, value ? AskForTheHallsValue : HallsValueHasHiddenMarks);
        m_box.setFocus();
        return false;
    }
    m_asksForValue = false;
    m_drawValue = *value;
    m_seeds.bind(*value, m_binding->isList ? m_binding->listSha256 : m_binding->maximumText,
                 m_commitment.draw.toULongLong());
    m_state = State::Drawing;
    return true;
}

void WitnessLine::recordDraw(record::PendingRows rows, std::optional<WitnessBinding> next)
{
    const quint64 draw = m_commitment.draw.toULongLong();
    for (record::DrawRow &row : rows.rows) {
        if (row.kind.isEmpty()) {
            row = record::committedDrawRow(std::move(row), draw);
        }
    }
    rows.done = reported(&WitnessLine::drawWritten);
    m_recorder.add(std::move(rows));
    m_last.emplace();
    m_last->draw = draw;
    m_last->value = m_drawValue;
    if (next) {
        m_binding = std::move(next);
    }
    // The next draw has a secret of its own, committed to as this one was.
    putUp();
}

void WitnessLine::drawWritten(const record::AppendedRows &appended)
{
    if (!m_last) {
        return;
    }
    m_last->head = appended.written ? LastDraw::Head::Written : LastDraw::Head::NotWritten;
    m_last->headDraw = appended.headDraw;
    m_last->headSha256 = appended.headSha256;
    show();
}

void WitnessLine::finish()
{
    // What the writer has still to report comes first: the line then knows
    // whether its commitment is in the record.
    for (int i = 0; i < 3; ++i) {
        m_recorder.flush();
        QCoreApplication::sendPostedEvents(m_line.label(), QEvent::MetaCall);
        if (m_state != State::Writing) {
            break;
        }
    }
    if (m_state == State::Up || m_state == State::Drawing) {
        m_recorder.add(
            record::PendingRows{{record::withdrawnRow(QDateTime::currentDateTime(), m_commitment,
                                                      record::ProgramEndedReason)},
                                {},
                                {}});
        m_state = State::Waiting;
    }
    m_recorder.flush();
}

void WitnessLine::show()
{
    if (m_width <= 0) {
        return;
    }
    QList<LineGroup> groups;
    switch (m_state) {
    case State::Waiting:
        groups = waitingText(m_binds == Binds::List);
        break;
    case State::Failed:
        groups = notWrittenText();
        break;
    case State::Writing:
        groups = drawText(std::nullopt, *m_binding, {});
        break;
    case State::Up:
    case State::Drawing:
        groups = drawText(m_commitment.draw.toULongLong(), *m_binding, m_commitment.commitment);
        break;
    }
    if (m_last) {
        groups.append(lastDrawText(*m_last));
    }
    const QFontMetricsF metrics(m_font, m_form);
    const double room = toolkit::twipsToPixels(m_width, m_form) - 2 * Margin - 4;
    const QStringList rows = packedRows(groups, metrics, room);
    const QString spoken = spokenText(groups);
    m_line.setCaption(spoken, rowsMarkup(rows, rowPixels()));
    m_line.widget()->setAccessibleName(spoken);
    if (rows.size() > m_rows) {
        // A text longer than the line was placed for: the line grows.
        m_rows = int(rows.size());
        placeControls();
        if (m_heightChanged) {
            m_heightChanged();
        }
    }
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
