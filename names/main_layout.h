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

} // namespace names

#endif
