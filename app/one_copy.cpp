#include "app/one_copy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QWidget>

namespace app {

namespace {

// How long a starting copy waits to reach the running one.
constexpr int AnswerMs = 1000;

// In the system's folder for temporary files, where the copies of every
// earlier version listened too.
QString socketPath(const QString &program, const QString &folder)
{
    const QByteArray place = QDir(folder).canonicalPath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex();
    return QDir::tempPath() +
           QStringLiteral("/prize-draw-%1-%2").arg(program, QString::fromLatin1(hash.left(16)));
}

} // namespace

OneCopy::OneCopy(const QString &program, const QString &folder)
{
    const QString path = socketPath(program, folder);
    if (platform::knockOn(path, AnswerMs)) {
        m_anotherRuns = true;
        return;
    }
    // Nobody answers: a socket left behind by a copy that did not end
    // cleanly is taken over. Should listening fail, the program runs all the
    // same, only without the check.
    if (!m_door.listen(path, bringWindowsToFront)) {
        qWarning("%s: cannot watch for a second copy: %s", qPrintable(program),
                 qPrintable(m_door.errorString()));
    }
}

void bringWindowsToFront()
{
    QWidget *top = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized()) {
            window->raise();
            top = window;
        }
    }
    if (top) {
        top->activateWindow();
    }
}

} // namespace app
