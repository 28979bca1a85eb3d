#ifndef COMMON_PROGRAM_H
#define COMMON_PROGRAM_H

#include <QString>

#include <functional>

class QApplication;

namespace common {

// Names, reading order and style shared by both programs.
void setUpApplication(QApplication &app, const QString &name);

// Handles all pending events, then returns. Does nothing once the program is
// ending, so that a loop around it stops at once.
void doEvents();

// Ends the program at once, from any handler and inside any event pump: no
// further handler runs, no loop goes on, and the process exits with status 0.
void endProgram();
bool isProgramEnding();

// Runs once when the program ends, before it exits: the last moment to finish
// what must not be lost, and to tell what went wrong without covering a draw.
void setAtProgramEnd(std::function<void()> task);

// For tests that check that a handler ends the program without losing the
// test process: the hook runs instead of the exit. An empty hook restores it.
void setProgramEndHook(std::function<void()> hook);

// The folder that holds the running program, without a trailing separator.
QString programFolder();
// The same, found without an application object, the way the toolkit finds
// it; empty when it cannot be told.
QString runningProgramFolder();

} // namespace common

#endif
