// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_PROGRAM_LAUNCHER_H
#define NAMES_PROGRAM_LAUNCHER_H

#include <QObject>
#include <QString>

#include <functional>

namespace names {

// Starts the text editor on a file without waiting for it. An interface, so
// that tests record the call instead of opening an editor.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    // False when no editor could be started at all. When the desktop's opener
    // starts but then gives up (it found no editor), `failedLater` runs once
    // it has said so, on this thread.
    virtual bool openInEditor(const QString &path, std::function<void()> failedLater) = 0;
};

// The desktop's opener, xdg-open, with its answer looked at, or the toolkit's
// own choice where there is no xdg-open.
// The path is always handed over as one argument, never through a shell.
class DesktopLauncher final : public ProgramLauncher
{
public:
    DesktopLauncher();
    ~DesktopLauncher() override;
    Q_DISABLE_COPY_MOVE(DesktopLauncher)

    bool openInEditor(const QString &path, std::function<void()> failedLater) override;

private:
    // Parent of the openers still running; their answers go nowhere once it is gone.
    QObject m_openers;
};

// Opens the names file in the editor and returns at once; `noEditor` runs,
// now or later, when no editor could be started on it.
void editNames(const QString &path, ProgramLauncher &launcher, std::function<void()> noEditor);

} // namespace names

#endif
