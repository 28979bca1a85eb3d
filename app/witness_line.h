// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_WITNESS_LINE_H
#define APP_WITNESS_LINE_H

#include "toolkit/label.h"
#include "toolkit/text_box.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace app {

// The line of a witnessed draw, in a place of its own in the window: what the
// hall photographs before the draw (the draw's number, for names the list's
// size and fingerprint, and the commitment to the draw's secret), and the box
// that takes the value the hall calls out. Large enough to read from the hall.
class WitnessLine
{
public:
    // points: the type's size, at least the list's in the names window.
    WitnessLine(QWidget *form, double points);

    // In twips, from the window's left and top; the box goes below the line.
    void place(float left, float top, float width);
    // The height that the line and the box take, in twips.
    float height() const;

    void showNames(quint64 draw, qsizetype names, const QString &listSha256,
                   const QString &commitment);
    void showNumber(quint64 draw, const QString &commitment);

    // The hall's value as typed, and Enter in its box.
    QString witness() const { return m_box.text(); }
    void clearWitness() { m_box.setText({}); }
    void focusBox() { m_box.setFocus(); }
    void onEnter(std::function<void()> handler);

    const toolkit::Label &line() const { return m_line; }
    toolkit::TextBox &box() { return m_box; }

private:
    float boxRowHeight() const;
    void show(const QString &caption, const QString &shown);

    toolkit::Label m_line;
    toolkit::Label m_prompt;
    toolkit::TextBox m_box;
    // Two rows of the type, in twips.
    float m_lineHeight = 0;
};

// Asked for when a witnessed draw is started with the hall's value missing.
extern const QString AskForTheHallsValue;

} // namespace app

#endif
