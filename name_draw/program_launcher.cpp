#include "name_draw/program_launcher.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QDir>
#include <QProcess>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace name_draw {

bool DesktopLauncher::openInEditor(const QString &path)
{
    // The path goes over as an argument of its own: put into a command line
    // unquoted, a path with blanks would open some other file.
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

void editNames(const QString &path, ProgramLauncher &launcher)
{
    // When no editor starts, the draw goes on all the same.
    launcher.openInEditor(path);
}

} // namespace name_draw
