// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_WITNESS_LINE_H
#define APP_WITNESS_LINE_H

#include "app/witness_text.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "toolkit/label.h"
#include "toolkit/text_box.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace toolkit {
class MessageBox;
}

namespace app {

// What the line reaches outside its window.
struct WitnessLineServices
{
    record::DrawRecorder &recorder;
    record::WitnessedSeedSource &seeds;
    toolkit::MessageBox &messages;
};

// The witnessed draw as both windows hold it, in a place of its own in the
// window: the line that the hall photographs before the draw (the draw's
// number as the record gave it to the commitment's row, what the draw is
// bound to, the commitment to its secret) and, after a draw, the hall's
// value as it was hashed and the record's head; below it, the box that takes
// the value the hall calls out. The line shows only what the record holds:
// a commitment goes up with a row of its own, and one given up (the list or
// the maximum changed, the program ended) with a row that withdraws it.
class WitnessLine
{
public:
    // What the draws of a window are bound to.
    enum class Binds { List, Maximum };

    // points: the type's smallest size; it is larger where the screen is
    // high, so that the hall reads it from the back.
    WitnessLine(QWidget *form, Binds binds, const WitnessLineServices &services, double points);
    ~WitnessLine();
    Q_DISABLE_COPY_MOVE(WitnessLine)

    // In twips, from the window's left and top; the box goes below the line.
    void place(float left, float top, float width);
    // The height that the line and the box take, in twips.
    float height() const;
    // The width, in twips, that keeps the commitment on one row, and the
    // draw's number with what it is bound to.
    float preferredWidth() const;
    // Called when a text longer than the line was placed for makes it grow.
    void onHeightChanged(std::function<void()> handler);

    // The draw from now on is bound to this: a commitment goes up for it, and
    // one up for something else is withdrawn first, for the reason
    // (record::ListChangedReason, record::MaximumChangedReason). False when
    // a commitment had to go up, so that a draw can start only once the hall
    // has seen it; true when the one on the line (or on its way to the
    // record) is bound to this already.
    bool bindTo(const WitnessBinding &binding, const QString &reason);
    // The same binding, for an evening of prizes opened anew (its opening row
    // is in the record's queue already): the commitment up is withdrawn for
    // the reason and one goes up in the new evening.
    void bindAnew(const QString &reason);
    // The next commitment's write opens the evening of prizes first, with a
    // row of its own: the evening's first draw is bound to it.
    void opensEvening() { m_opensEvening = true; }
    std::optional<WitnessBinding> binding() const { return m_binding; }

    // At a draw's start: true once the seed is bound to the commitment's
    // number and the hall's value as heard. Otherwise the draw does not
    // start: the operator is asked for a value that is missing or holds a
    // character that cannot be seen, and a commitment that could not be
    // written is written again.
    bool startDraw();
    // The rows of the draw that startDraw began, as picked: they repeat the
    // commitment's number and go into the record; the line then shows the
    // hall's value and, once written, the record's head, and the next
    // commitment goes up, bound as this one was, or to next (in an evening,
    // the winners just drawn are out of the next draw).
    void recordDraw(record::PendingRows rows, std::optional<WitnessBinding> next = std::nullopt);
    // At the program's end: a commitment on the line that no draw followed
    // is withdrawn, when the record takes it; the rows pending are written.
    void finish();

    // The hall's value as typed, and Enter in its box.
    QString witness() const { return m_box.text(); }
    void focusBox() { m_box.setFocus(); }
    // Whether the operator was last asked for the hall's value: the focus
    // belongs in its box when the window comes back.
    bool asksForValue() const { return m_asksForValue; }
    void onEnter(std::function<void()> handler);

    const toolkit::Label &line() const { return m_line; }
    toolkit::TextBox &box() { return m_box; }

private:
    enum class State { Waiting, Writing, Up, Failed, Drawing };

    void rebind(const QString &reason);
    void putUp();
    void withdraw(const QString &reason);
    void commitmentWritten(const record::AppendedRows &appended);
    void drawWritten(const record::AppendedRows &appended);
    // Runs on the window's thread what the record's writer reports.
    std::function<void(const record::AppendedRows &)>
    reported(void (WitnessLine::*handler)(const record::AppendedRows &));
    void show();
    // What the line keeps room for: a draw in the hundreds, of a list or
    // a maximum in the thousands.
    WitnessBinding widestBinding() const;
    int rowPixels() const;
    float lineHeight(int rows) const;
    float boxHeight() const;
    void placeControls();

    record::DrawRecorder &m_recorder;
    record::WitnessedSeedSource &m_seeds;
    toolkit::MessageBox &m_messages;
    QWidget *m_form;
    Binds m_binds;
    QFont m_font;
    toolkit::Label m_line;
    toolkit::Label m_prompt;
    toolkit::TextBox m_box;
    std::function<void()> m_heightChanged;

    State m_state = State::Waiting;
    std::optional<WitnessBinding> m_binding;
    // The commitment's row as the record numbered it, once written.
    record::DrawRow m_commitment;
    // A commitment that went up for another binding while its row was on
    // its way: withdrawn, for this reason, as soon as the record has it.
    QString m_withdrawWhenWritten;
    QString m_drawValue;
    std::optional<LastDraw> m_last;
    bool m_asksForValue = false;
    // Whether the evening still waits for its opening row: it goes with the
    // next commitment, until one is written.
    bool m_opensEvening = false;

    // The place, in twips, and the rows the line keeps room for there.
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    int m_rows = 2;
};

// Asked for when a witnessed draw is started with the hall's value missing.
extern const QString AskForTheHallsValue;
// Told when the hall's value holds a character that cannot be seen.
extern const QString HallsValueHasHiddenMarks;

} // namespace app

#endif
