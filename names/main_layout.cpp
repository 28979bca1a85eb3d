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

    c.Image1.left = f(L + 10);
    c.Image1.top = f(H - d(c.Image1.height) - 200);
    c.Command1.left = f(W - d(c.Command1.width) - 200);
    c.Command3.left = f(W - d(c.Command3.width) - 200);
    c.Command2.left = f(W - d(c.Command2.width) - 200);
    c.Command1.top = f(H - d(c.Command1.height) - 300);
    c.Command3.top = f(d(c.Command1.top) - d(c.Command3.height));
    c.Command2.top = f(d(c.Command3.top) - d(c.Command2.height));
    c.List1.top = 20;
    c.List1.left = f(W - d(c.List1.width) - 200);
    // Below 2250 twips the list has no room; it shrinks to nothing rather
    // than take a negative height.
    const double listHeight = H - 2250;
    c.List1.height = listHeight > 0 ? f(listHeight) : 0.0f;
    c.Label2.top = f(H / 2 - d(c.Label2.height) / 2);
    c.Label2.left = f(W / 2 - d(c.Label2.width) / 2);
    c.Label1.left = f(d(c.Command3.left) - d(c.Label1.width) - 25);
    c.Label1.top = c.Command3.top;
    c.Text1.left = f(d(c.Label1.left) - d(c.Text1.width) - 10);
    c.Text1.top = c.Label1.top;
    c.Label3.top = f(d(c.Label2.top) - d(c.Label3.height));
    c.Label3.left = f(W / 2 - d(c.Label2.width) / 2);
    c.Command4.left = f(d(c.Image1.width) + L + 100);
    c.Command4.top = f(H - d(c.Command4.height) - 200);
}

} // namespace names
