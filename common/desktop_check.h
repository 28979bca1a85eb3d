#ifndef COMMON_DESKTOP_CHECK_H
#define COMMON_DESKTOP_CHECK_H

namespace common {

// Whether the toolkit will find a display to show windows on, asked before
// the toolkit starts: without one it aborts with advice meant for developers.
// Follows the toolkit's own choice: -platform or QT_QPA_PLATFORM, else the X
// display (-display or DISPLAY) or a Wayland socket (WAYLAND_DISPLAY, or
// wayland-0, in XDG_RUNTIME_DIR). Platforms that need no desktop (offscreen,
// a VNC server, ...) always count. In doubt it says yes, and the toolkit
// decides as it always has.
bool hasGraphicalDesktop(int argc, char **argv);

// Prints the one line, in Arabic and in English, that tells the user the
// program needs a graphical desktop, and gives the exit status for it.
int reportNoGraphicalDesktop();

} // namespace common

#endif
