#ifndef NAMES_MAIN_LAYOUT_H
#define NAMES_MAIN_LAYOUT_H

namespace names {

// A control's place and size in twips, from the top-left corner of the
// window's inner area.
struct Box
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// The controls of the main window that follow its size, at the places and
// sizes the window is defined with, before its first layout.
struct MainControls
{
    Box Command1{7590, 9420, 3225, 650};
    Box Command2{7650, 7380, 3225, 650};
    Box Command3{7590, 8340, 3225, 650};
    Box Command4{1590, 10140, 2235, 525};
    Box List1{7770, 450, 3225, 2340};
    Box Label1{630, 90, 3855, 645};
    Box Label2{1140, 5580, 6405, 1185};
    Box Label3{1140, 4800, 6405, 765};
    Box Text1{210, 690, 3825, 650};
    Box Image1{-150, 8610, 1050, 2010};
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
