#ifndef APP_APPLICATION_H
#define APP_APPLICATION_H

#include <QString>

class QApplication;

namespace app {

// Names, reading order and style shared by both programs.
void setUpApplication(QApplication &app, const QString &name);

// The folder that holds the running program, without a trailing separator.
QString programFolder();
// The same, found without an application object, the way the toolkit finds
// it; empty when it cannot be told.
QString runningProgramFolder();

} // namespace app

#endif
