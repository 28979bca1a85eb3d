// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "platform/display.h"

#ifdef DRAW_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// The X display and the Wayland socket are where a Unix desktop (macOS aside)
// shows its windows; elsewhere the toolkit's own platform is always there.
#if defined(__unix__) && !defined(__APPLE__)
#define DRAW_UNIX_DESKTOP
#include <sys/stat.h>
#endif

namespace platform {

namespace {

#ifdef DRAW_UNIX_DESKTOP
const char *argumentAfter(int argc, char **argv, std::string_view option)
{
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view a = argv[i];
        // The toolkit takes its options with one dash or two.
        if (a.size() > 2 && a.substr(0, 2) == "--") {
            a.remove_prefix(1);
        }
        if (a == option) {
            return argv[i + 1];
        }
    }
    return nullptr;
}

bool canOpenXDisplay(const char *name)
{
    if ((name == nullptr || *name == '\0') && std::getenv("DISPLAY") == nullptr) {
        return false;
    }
#ifdef DRAW_HAVE_XCB
    xcb_connection_t *connection = xcb_connect(name, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
#else
    // Built without the X client library: a display named is taken on trust.
    return true;
#endif
}

bool hasWaylandSocket()
{
    const char *display = std::getenv("WAYLAND_DISPLAY");
    std::string path = display && *display ? display : "wayland-0";
    if (path.front() != '/') {
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr) {
            return false;
        }
        path = std::string(runtime) + "/" + path;
    }
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool canUsePlatform(std::string_view platform, const char *xDisplay)
{
    // "xcb:option=value": the name is what comes before the colon.
    platform = platform.substr(0, platform.find(':'));
    if (platform == "xcb") {
        return canOpenXDisplay(xDisplay);
    }
    if (platform.substr(0, 7) == "wayland") {
        return hasWaylandSocket();
    }
    return true;
}
#endif

} // namespace

bool hasGraphicalDesktop(int argc, char **argv)
{
#ifndef DRAW_UNIX_DESKTOP
    static_cast<void>(argc);
    static_cast<void>(argv);
    return true;
#else
    const char *xDisplay = argumentAfter(argc, argv, "-display");
    std::string platforms;
    if (const char *given = argumentAfter(argc, argv, "-platform")) {
        platforms = given;
    } else if (const char *chosen = std::getenv("QT_QPA_PLATFORM"); chosen && *chosen) {
        platforms = chosen;
    } else {
        // The toolkit's own choice between the X display and a Wayland
        // session's is its business: either one will do.
        platforms = "xcb;wayland";
    }
    // A list separated by semicolons: the toolkit takes the first that works.
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        if (canUsePlatform(rest.substr(0, end), xDisplay)) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return false;
#endif
}

int reportNoGraphicalDesktop()
{
    std::fputs("يحتاج هذا البرنامج إلى سطح مكتب رسومي، ولا توجد شاشة متاحة. / "
               "This program needs a graphical desktop, and no display is available.\n",
               stderr);
    return 1;
}

} // namespace platform
