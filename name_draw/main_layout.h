#ifndef NAME_DRAW_MAIN_LAYOUT_H
#define NAME_DRAW_MAIN_LAYOUT_H

namespace name_draw {

// A control's place and size in twips, from the top-left corner of the
// window's inner area.
struct Box
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// The controls of the main window that follow its size.
struct MainControls
{
    Box Command1;
    Box Command2;
    Box Command3;
    Box Command4;
    Box List1;
    Box Label1;
    Box Label2;
    Box Label3;
    Box Text1;
    Box Image1;
};

// The places and sizes the window is defined with, before its first layout.
MainControls mainControlsAtDesign();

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

} // namespace name_draw

#endif
