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

// The folder that holds the running program, without a trailing separator.
QString programFolder();
// The same, found without an application object, the way the toolkit finds
// it; empty when it cannot be told.
QString runningProgramFolder();

} // namespace app

#endif
