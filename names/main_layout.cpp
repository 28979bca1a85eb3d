// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/main_layout.h"

#include <algorithm>

namespace names {

namespace {

// Every rule works in double on the controls' single-precision values and
// stores a single-precision result: a half twip stays a half twip.
float f(double value)
{
    return static_cast<float>(value);
}

double d(float value)
{
    return static_cast<double>(value);
}

// The room kept, in twips, between the controls and the window's edges and
// between neighbours.
constexpr double EdgeRoom = 200;       // right of the buttons and the list, below the exit
constexpr double DrawButtonLift = 300; // below the draw button
constexpr double PictureLeft = 10;     // left of the exit picture
constexpr double EditButtonGap = 100;  // between the exit picture and "مسح الأسماء"
constexpr double PromptGap = 25;       // between the prompt and "إدخال الأسماء"
constexpr double EntryGap = 10;        // between the entry box and the prompt
constexpr float ListTop = 20;
// The height of the window that the list leaves to the buttons below it.
constexpr double BelowTheList = 2250;

// The evening's controls: the room between a prompt and its box, between
// the row's two pairs, and between the band's parts.
constexpr double PromptRoom = 60;
constexpr double PairRoom = 400;
constexpr double BandRoom = 150;

double bottomOf(const Box &b)
{
    return d(b.top) + d(b.height);
}

} // namespace

void layOutMainWindow(const OuterFrame &frame, MainControls &c)
{
    const double L = d(frame.left);
    const double W = d(frame.width);
    const double H = d(frame.height);

    c.exitPicture.left = f(L + PictureLeft);
    c.exitPicture.top = f(H - d(c.exitPicture.height) - EdgeRoom);
    c.drawButton.left = f(W - d(c.drawButton.width) - EdgeRoom);
    c.entryToggle.left = f(W - d(c.entryToggle.width) - EdgeRoom);
    c.listToggle.left = f(W - d(c.listToggle.width) - EdgeRoom);
    c.drawButton.top = f(H - d(c.drawButton.height) - DrawButtonLift);
    c.entryToggle.top = f(d(c.drawButton.top) - d(c.entryToggle.height));
    c.listToggle.top = f(d(c.entryToggle.top) - d(c.listToggle.height));
    c.namesList.top = ListTop;
    c.namesList.left = f(W - d(c.namesList.width) - EdgeRoom);
    // In a window lower than that the list has no room; it shrinks to
    // nothing rather than take a negative height.
    const double listHeight = H - BelowTheList;
    c.namesList.height = listHeight > 0 ? f(listHeight) : 0.0f;
    c.winnerLabel.top = f(H / 2 - d(c.winnerLabel.height) / 2);
    c.winnerLabel.left = f(W / 2 - d(c.winnerLabel.width) / 2);
    c.entryPrompt.left = f(d(c.entryToggle.left) - d(c.entryPrompt.width) - PromptGap);
    c.entryPrompt.top = c.entryToggle.top;
    c.entryBox.left = f(d(c.entryPrompt.left) - d(c.entryBox.width) - EntryGap);
    c.entryBox.top = c.entryPrompt.top;
    c.congratulationLine.top = f(d(c.winnerLabel.top) - d(c.congratulationLine.height));
    c.congratulationLine.left = f(W / 2 - d(c.winnerLabel.width) / 2);
    c.editNamesButton.left = f(d(c.exitPicture.width) + L + EditButtonGap);
    c.editNamesButton.top = f(H - d(c.editNamesButton.height) - EdgeRoom);
}

void layOutEvening(MainControls &c, float top, EveningControls &e)
{
    // The row at the top, right to left from the list.
    const double right = d(c.namesList.left) - EdgeRoom;
    e.countPrompt.left = f(right - d(e.countPrompt.width));
    e.countBox.left = f(d(e.countPrompt.left) - PromptRoom - d(e.countBox.width));
    e.prizePrompt.left = f(d(e.countBox.left) - PairRoom - d(e.prizePrompt.width));
    const double prizeRight = d(e.prizePrompt.left) - PromptRoom;
    e.prizeBox.left = f(std::max(EdgeRoom, prizeRight - d(e.prizeBox.width)));
    e.prizeBox.width = f(std::max(0.0, prizeRight - d(e.prizeBox.left)));
    for (Box *b : {&e.countPrompt, &e.countBox, &e.prizePrompt, &e.prizeBox}) {
        b->top = top;
    }
    const double rowBottom = std::max({bottomOf(e.countPrompt), bottomOf(e.countBox),
                                       bottomOf(e.prizePrompt), bottomOf(e.prizeBox)});

    // The winners so far, left of the winner, with their buttons under them,
    // right to left, above the exit picture.
    const double winnersRight = d(c.winnerLabel.left) - EdgeRoom;
    const double buttonsTop = d(c.exitPicture.top) - EdgeRoom -
                              std::max(d(e.absentButton.height), d(e.newEveningButton.height));
    e.absentButton.top = f(buttonsTop);
    e.newEveningButton.top = f(buttonsTop);
    // Right to left under the winners; in a narrower band both give up room
    // in their shares.
    const double wanted = d(e.absentButton.width) + PromptRoom + d(e.newEveningButton.width);
    const double share =
        std::min(1.0, std::max(0.0, winnersRight - EdgeRoom - PromptRoom) / (wanted - PromptRoom));
    e.absentButton.width = f(d(e.absentButton.width) * share);
    e.newEveningButton.width = f(d(e.newEveningButton.width) * share);
    e.absentButton.left = f(winnersRight - d(e.absentButton.width));
    e.newEveningButton.left = f(d(e.absentButton.left) - PromptRoom - d(e.newEveningButton.width));
    e.winnersSoFar.left = f(EdgeRoom);
    e.winnersSoFar.top = f(rowBottom + BandRoom);
    e.winnersSoFar.width = f(std::max(0.0, winnersRight - EdgeRoom));
    e.winnersSoFar.height = f(std::max(0.0, buttonsTop - BandRoom - (rowBottom + BandRoom)));

    // The winner label grows about the window's middle for the winners of a
    // draw; where the middle leaves too little room below the row at the
    // top for it, the prize and the congratulation line, it moves down just
    // as far as it must, the congratulation line with it.
    const double highest =
        rowBottom + BandRoom + d(e.prizeLine.height) + d(c.congratulationLine.height);
    const double lowest = d(c.entryToggle.top) - BandRoom;
    if (d(c.winnerLabel.top) < highest) {
        c.winnerLabel.top = f(highest);
        c.congratulationLine.top = f(highest - d(c.congratulationLine.height));
    }
    e.winnersRoom = f(std::max(0.0, lowest - highest));

    // The draw's prize stands above the congratulation line, as wide.
    e.prizeLine.left = c.congratulationLine.left;
    e.prizeLine.width = c.congratulationLine.width;
    e.prizeLine.top = f(d(c.congratulationLine.top) - d(e.prizeLine.height));
}

} // namespace names
