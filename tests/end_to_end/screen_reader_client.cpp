// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/end_to_end/screen_reader_client.h"

#include "tests/end_to_end/desktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace end_to_end {

namespace {

// Asks about controls by running a Python script once for each question and turning what it prints
// into Qt values. controlOnScreen expects four numbers and controlHeard a JSON object; for both, a
// status other than 0 or a reply of another shape ends in a warning and a default result.
// useAccessibilityBus has to be called before the process starts, since a running program keeps
// the environment it was given.
QString busAddress()
{
    return qEnvironmentVariable("DRAW_ACCESSIBILITY_BUS");
}

} // namespace

bool accessibilityBusAvailable()
{
    return !busAddress().isEmpty();
}

void useAccessibilityBus(QProcess &process)
{
    QProcessEnvironment environment = process.processEnvironment();
    // An empty environment means that the process inherits the test's own. Two variables put into
    // an empty one would be all the program gets, so the system's is copied first; one that the
    // caller has set is kept and added to.
    if (environment.isEmpty()) {
        environment = QProcessEnvironment::systemEnvironment();
    }
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
}

QRect controlOnScreen(qint64 pid, const QString &role, const QString &text, bool byDescription)
{
    int status = -1;
    const QString reply = runCommand(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-W"), QStringLiteral("ignore::DeprecationWarning"),
         QStringLiteral(DRAW_SCREEN_READER), QString::number(pid),
         byDescription ? QStringLiteral("find-described") : QStringLiteral("find"), role, text},
        30000, &status);
    const QStringList box = reply.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (status != 0 || box.size() != 4) {
        qWarning("the bus shows no %s %s", qPrintable(role), qPrintable(text));
        return {};
    }
    // The numbers come as left, top, width and height: "10 20 30 40" covers x from 10 to 39.
    return {box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt()};
}

// A control that is not found gives the centre of an empty box, which is still a point; a caller
// that must tell the difference asks controlOnScreen.
QPoint controlCentre(qint64 pid, const QString &role, const QString &name)
{
    return controlOnScreen(pid, role, name).center();
}

HeardControl controlHeard(qint64 pid, const QString &role, const QString &text, bool byDescription)
{
    int status = -1;
    const QString reply = runCommand(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-W"), QStringLiteral("ignore::DeprecationWarning"),
         QStringLiteral(DRAW_SCREEN_READER), QString::number(pid),
         byDescription ? QStringLiteral("read-described") : QStringLiteral("read"), role, text},
        30000, &status);
    const QJsonObject heard = QJsonDocument::fromJson(reply.toUtf8()).object();
    // Text that is not JSON parses to an empty object, so this check catches it too.
    if (status != 0 || heard.isEmpty()) {
        qWarning("the bus reads no %s %s", qPrintable(role), qPrintable(text));
        return {};
    }
    HeardControl control;
    control.found = true;
    control.name = heard.value(QStringLiteral("name")).toString();
    control.description = heard.value(QStringLiteral("description")).toString();
    control.showing = heard.value(QStringLiteral("showing")).toBool();
    for (const QJsonValue item : heard.value(QStringLiteral("items")).toArray()) {
        control.items.append(item.toString());
    }
    return control;
}

} // namespace end_to_end
