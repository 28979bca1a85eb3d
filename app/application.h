// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_APPLICATION_H
#define APP_APPLICATION_H

#include <QString>

class QApplication;

namespace app {

// When the program first hashes: at its first draw, or at once, for a first
// window that shows a hash (a witnessed draw's commitment).
enum class FirstHash {
    AtFirstDraw,
    AtStart,
};

// Names, reading order and style shared by both programs, and the system's
// crypto library: checked at once for a first hash at the start (the program
// refused without it, as without a font for the Arabic letters), or else
// loaded a second after the start.
void setUpApplication(QApplication &app, const QString &name,
                      FirstHash firstHash = FirstHash::AtFirstDraw);

// The program folder, of names.txt and draws.csv, without a trailing
// separator: the folder that DRAW_PROGRAM_FOLDER names, as it does for a
// program installed for every user of the system, each user with a folder of
// their own; else the folder that holds the running program.
QString programFolder();
// The same, found without an application object, the way the toolkit finds
// the running program's folder; empty when it cannot be told.
QString runningProgramFolder();
// The folder that holds the running program and the files installed with it
// (its sound), whichever the program folder is.
QString installFolder();
// Makes the program folder where it is not there yet, as at a user's first
// start of an installed program; one that cannot be made is said on standard
// error, and what the program writes there then fails as in a folder that
// cannot be written.
void layOutProgramFolder(const QString &program, const QString &folder);

} // namespace app

#endif
