// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/one_copy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QWidget>

namespace app {

namespace {

// How long a starting copy waits to reach the running one.
constexpr int AnswerMs = 1000;

QString socketName(const QString &program, const QString &folder)
{
    const QByteArray place = QDir(folder).canonicalPath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(place, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("/prize-draw-%1-%2").arg(program, QString::fromLatin1(hash.left(16)));
}

} // namespace

OneCopy::OneCopy(const QString &program, const QString &folder)
{
    // In the user's runtime folder, which no other user can reach: the
    // session's, or else one of the user's own that the toolkit makes in the
    // folder for temporary files. Where there is none (another user holds
    // that one, say), the program runs all the same, only without the check:
    // a door that another user could reach would let them end every start.
    const QString doors = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (doors.isEmpty()) {
        qWarning("%s: cannot watch for a second copy: the user has no runtime folder of their own",
                 qPrintable(program));
        return;
    }
    const QString path = doors + socketName(program, folder);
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
