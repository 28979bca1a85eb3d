// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/program_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>
#include <utility>

namespace names {

DesktopLauncher::DesktopLauncher() = default;

DesktopLauncher::~DesktopLauncher() = default;

bool DesktopLauncher::openInEditor(const QString &path, std::function<void()> failedLater)
{
    // The path goes over as an argument of its own: put into a command line
    // unquoted, a path with blanks would open some other file.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    // xdg-open says with its exit status whether it found a program for the
    // file (3: a tool it needs is missing, 4: the opening failed); started
    // detached, that answer would be lost and a missing editor go unnoticed.
    // It may also run as long as the editor it started.
    auto *process = new QProcess(&m_openers);
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto failed = std::make_shared<std::function<void()>>(std::move(failedLater));
    QObject::connect(process, &QProcess::finished, &m_openers,
                     [process, failed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && *failed) {
                             (*failed)();
                         }
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

void editNames(const QString &path, ProgramLauncher &launcher, std::function<void()> noEditor)
{
    // When no editor starts, the draw goes on all the same; the operator is told.
    if (!launcher.openInEditor(path, noEditor) && noEditor) {
        noEditor();
    }
}

} // namespace names
