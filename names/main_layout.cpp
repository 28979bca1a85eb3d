// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/main_layout.h"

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

} // namespace names
