#include "app/one_copy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QWidget>

namespace app {

namespace {

// How long a starting copy waits to reach the running one.
constexpr int AnswerMs = 1000;

QString socketName(const QString &program, const QString &folder)
{
    const QByteArray place = QDir(folder).canonicalPath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("prize-draw-%1-%2").arg(program, QString::fromLatin1(hash.left(16)));
}

} // namespace

OneCopy::OneCopy(const QString &program, const QString &folder)
{
    const QString name = socketName(program, folder);
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(AnswerMs)) {
        probe.write("front\n");
        probe.waitForBytesWritten(AnswerMs);
        m_anotherRuns = true;
        return;
    }
    // Nobody answers: a socket left behind by a copy that did not end
    // cleanly is taken over. Should listening fail, the program runs all the
    // same, only without the check.
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name)) {
        qWarning("%s: cannot watch for a second copy: %s", qPrintable(program),
                 qPrintable(m_server.errorString()));
        return;
    }
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
        while (QLocalSocket *other = m_server.nextPendingConnection()) {
            QObject::connect(other, &QLocalSocket::disconnected, other, &QObject::deleteLater);
            bringWindowsToFront();
        }
    });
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
