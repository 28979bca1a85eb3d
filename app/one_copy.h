// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_ONE_COPY_H
#define APP_ONE_COPY_H

#include "platform/local_door.h"

#include <QString>

namespace app {

// One copy of a program per program folder: two copies on one folder would
// draw from lists that no longer agree, and their names.txt and draws.csv
// would tell different stories. The first copy listens on a local socket
// named after the program and its folder, in a folder of the user's that no
// other user can reach; a later one knocks there, which brings the first
// one's windows to the front, and is told to end.
class OneCopy
{
public:
    OneCopy(const QString &program, const QString &folder);
    Q_DISABLE_COPY_MOVE(OneCopy)

    // True when a copy of the program already runs on this folder (it has
    // been asked to come to the front).
    bool anotherRuns() const { return m_anotherRuns; }

    // Stops listening and removes the socket, as the program ends.
    void close() { m_door.close(); }

private:
    platform::LocalDoor m_door;
    bool m_anotherRuns = false;
};

// Raises the program's visible windows and gives the top one the keyboard.
void bringWindowsToFront();

} // namespace app

#endif
