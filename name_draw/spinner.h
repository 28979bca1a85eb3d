#ifndef NAME_DRAW_SPINNER_H
#define NAME_DRAW_SPINNER_H

#include <QString>
#include <QtGlobal>

#include <optional>

namespace name_draw {

struct SpinnerRow
{
    QString glyph;
    qint16 next = 1;
};

// The spinner's row for a state: the glyph it shows, then the state it moves on to. One turn
// is "|", "/", "-", "\", "-" (the fifth glyph repeats the third). No row for a state outside
// 1..5.
std::optional<SpinnerRow> spinnerRow(qint16 state);

} // namespace name_draw

#endif
