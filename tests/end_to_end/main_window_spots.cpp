// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/end_to_end/main_window_spots.h"

namespace end_to_end {

// Brings the names program to the point where a test can click in it, in three steps that each
// warn and give nothing on failure: start, a window of the screen's size, and its back in view.
std::optional<MainWindowSpots> openMainWindow(ProgramRun &run, double openShare,
                                              int windowTimeoutMs, int openTimeoutMs)
{
    if (!run.start(run.filePath(QStringLiteral("names")))) {
        qWarning("the names program did not start");
        return std::nullopt;
    }
    const WindowInfo window = run.waitForWindow(windowTimeoutMs, screenSize());
    if (window.id.isEmpty()) {
        qWarning("the main window did not come up filling the screen");
        return std::nullopt;
    }
    // The spots are worked out once from this geometry, so the window must already have its full
    // size.
    const MainWindowSpots spots(window.geometry);
    if (!waitFor(
            [&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > openShare; },
            openTimeoutMs)) {
        qWarning("the main window's back did not show");
        return std::nullopt;
    }
    return spots;
}

} // namespace end_to_end
