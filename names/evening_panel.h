// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_EVENING_PANEL_H
#define NAMES_EVENING_PANEL_H

#include "names/evening_load.h"
#include "names/evening_run.h"
#include "names/main_layout.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/text_box.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace toolkit {
class ListBox;
class MessageBox;
} // namespace toolkit

namespace names {

// The evening of prizes in the main window, only when the program holds one:
// how many winners the next draw gives and its prize, the winners so far in
// large type, the list's marks on the names that are out, and the two acts
// that the operator confirms, a winner absent and a new evening.
class EveningPanel
{
public:
    // winnerRow: the type of the winner label at its smallest, which sets
    // how many winners of one draw the window shows at once.
    EveningPanel(QWidget *form, toolkit::ListBox &names, toolkit::MessageBox &messages,
                 record::DrawRecorder &recorder, const QFont &winnerRow);

    // Back to front, as they are made; their places follow the window
    // (layOutEvening).
    toolkit::Label countPrompt;
    toolkit::TextBox countBox;
    toolkit::Label prizePrompt;
    toolkit::TextBox prizeBox;
    toolkit::Label winnersSoFar;
    toolkit::Button absentButton;
    toolkit::Button newEveningButton;
    toolkit::Label prizeLine;

    void absentButtonClicked();
    void newEveningButtonClicked();

    // At the window's Load, once the list holds its names: the evening that
    // the record holds goes on. Gives what the operator must be told.
    std::optional<QString> load(LoadedEvening loaded);
    // In twips, for the main window's controls as laid out (a winner label
    // too high for the window's middle moves down); the band begins at top.
    void place(MainControls &laidOut, float top);
    // How high the winner label may grow for the winners of one draw.
    float winnersRoom() const { return m_winnersRoom; }
    // Twips of the winner label that are not its rows.
    static constexpr float WinnersPad = 60;

    // Whether a draw may start as the count box and the list stand; when
    // not, the operator is told why, and nothing starts.
    bool readyToDraw();
    // The draw of as many winners as the count box asks for, with its prize
    // and a seed from seeds for the list as it stands: the rows for the record, and the beginnings
    // of the winners' names, as far as they are shown, in place order. The winners are out of every
    // later draw of the evening from now on.
    record::PendingRows draw(record::DrawSeedSource &seeds, QStringList &winners);
    // Names added at the end of the list: a name that has won this evening
    // is marked out at once.
    void namesAdded();
    // What a witnessed draw is bound to in the evening as it stands: its id
    // (0 while the record numbers its opening row), the list positions out
    // of the next draw (from 1), and how many winners the count box asks
    // for (none when it holds no number of them).
    quint64 eveningId() const { return m_run.evening().id(); }
    QList<qsizetype> outPositions();
    std::optional<int> winnersAsked() const;
    // Whether the evening's opening row is still to be written: it then goes
    // with the witnessed draw's first commitment, not with the draw's rows.
    bool takeOpening() { return m_run.takeOpening(); }
    // Called once a new evening is opened.
    void onNewEvening(std::function<void()> handler) { m_newEvening = std::move(handler); }

private:
    void showEvening();
    void showWinnersSoFar();

    toolkit::ListBox &m_names;
    toolkit::MessageBox &m_messages;
    record::DrawRecorder &m_recorder;
    QWidget *m_form = nullptr;
    const QFont m_controlFont;
    EveningRun m_run{std::nullopt};
    // The sizes the captions' type gives the controls.
    EveningControls m_sizes;
    float m_winnersRoom = 0;
    // A row of the winner label at its smallest type, in twips, and how
    // many of them the room holds.
    float m_winnerRow = 0;
    int m_mostAtOnce = MostWinnersInOneDraw;
    std::function<void()> m_newEvening;
};

} // namespace names

#endif
