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

} // namespace

void layOutMainWindow(const OuterFrame &frame, MainControls &c)
{
    const double L = d(frame.left);
    const double W = d(frame.width);
    const double H = d(frame.height);

    c.exitPicture.left = f(L + 10);
    c.exitPicture.top = f(H - d(c.exitPicture.height) - 200);
    c.drawButton.left = f(W - d(c.drawButton.width) - 200);
    c.entryToggle.left = f(W - d(c.entryToggle.width) - 200);
    c.listToggle.left = f(W - d(c.listToggle.width) - 200);
    c.drawButton.top = f(H - d(c.drawButton.height) - 300);
    c.entryToggle.top = f(d(c.drawButton.top) - d(c.entryToggle.height));
    c.listToggle.top = f(d(c.entryToggle.top) - d(c.listToggle.height));
    c.namesList.top = 20;
    c.namesList.left = f(W - d(c.namesList.width) - 200);
    // Below 2250 twips the list has no room; it shrinks to nothing rather
    // than take a negative height.
    const double listHeight = H - 2250;
    c.namesList.height = listHeight > 0 ? f(listHeight) : 0.0f;
    c.winnerLabel.top = f(H / 2 - d(c.winnerLabel.height) / 2);
    c.winnerLabel.left = f(W / 2 - d(c.winnerLabel.width) / 2);
    c.entryPrompt.left = f(d(c.entryToggle.left) - d(c.entryPrompt.width) - 25);
    c.entryPrompt.top = c.entryToggle.top;
    c.entryBox.left = f(d(c.entryPrompt.left) - d(c.entryBox.width) - 10);
    c.entryBox.top = c.entryPrompt.top;
    c.congratulationLine.top = f(d(c.winnerLabel.top) - d(c.congratulationLine.height));
    c.congratulationLine.left = f(W / 2 - d(c.winnerLabel.width) / 2);
    c.editNamesButton.left = f(d(c.exitPicture.width) + L + 100);
    c.editNamesButton.top = f(H - d(c.editNamesButton.height) - 200);
}

} // namespace names
