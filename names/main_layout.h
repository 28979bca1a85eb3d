// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_MAIN_LAYOUT_H
#define NAMES_MAIN_LAYOUT_H

#include "toolkit/box.h"

namespace names {

using toolkit::Box;

// The controls of the main window that follow its size, at the places and
// sizes the window starts with, before its first layout: this table is where
// they are defined.
struct MainControls
{
    Box drawButton{7590, 9420, 3225, 650};
    Box listToggle{7650, 7380, 3225, 650};
    Box entryToggle{7590, 8340, 3225, 650};
    Box editNamesButton{1590, 10140, 2235, 525};
    Box namesList{7770, 450, 3225, 2340};
    Box entryPrompt{630, 90, 3855, 645};
    Box winnerLabel{1140, 5580, 6405, 1185};
    Box congratulationLine{1140, 4800, 6405, 765};
    Box entryBox{210, 690, 3825, 650};
    Box exitPicture{-150, 8610, 1050, 2010};
};

// The window's outer frame in twips: the left edge on the screen and the
// outer size, frame included.
struct OuterFrame
{
    float left = 0;
    float width = 0;
    float height = 0;
};

// Places the controls for the window's outer frame. The rules run in a fixed
// order and read the sizes (and earlier results) from the boxes; only places
// and the list's height change.
void layOutMainWindow(const OuterFrame &frame, MainControls &c);

// The controls of an evening of prizes, in the band that the main window's
// own controls leave free: a row at the top, right to left from the list (how
// many winners, the prize), the winners so far down the left side with their
// two buttons under them, and the draw's prize above the congratulation line.
// Their sizes come from their captions' type; the rules give them places.
struct EveningControls
{
    Box countPrompt;
    Box countBox;
    Box prizePrompt;
    Box prizeBox;
    Box winnersSoFar;
    Box absentButton;
    Box newEveningButton;
    Box prizeLine;
    // The most height, in twips, that the winner label may take for the
    // winners of one draw, between the row at the top (with the prize and
    // the congratulation line above the label) and the buttons at the bottom.
    float winnersRoom = 0;
};

// Places the evening's controls for the main window's controls as laid out
// for the window's frame; the band begins at `top` (below a witnessed line). Only the
// prize box's and the winners' widths, the buttons' widths in a narrow band
// and the winners' height follow the window; every other size stays as
// given. A winner label too high to stand in the window's middle below the
// row moves down, the congratulation line with it.
void layOutEvening(MainControls &c, float top, EveningControls &e);

} // namespace names

#endif
