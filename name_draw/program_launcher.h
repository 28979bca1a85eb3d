#ifndef NAME_DRAW_PROGRAM_LAUNCHER_H
#define NAME_DRAW_PROGRAM_LAUNCHER_H

#include <QString>

namespace name_draw {

// Starts the text editor on a file without waiting for it. An interface, so
// that tests record the call instead of opening an editor.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    // False when no editor could be started.
    virtual bool openInEditor(const QString &path) = 0;
};

// notepad.exe on Windows; elsewhere the desktop's default application for
// text files. The path is always handed over as one argument, never through
// a shell.
class DesktopLauncher final : public ProgramLauncher
{
public:
    bool openInEditor(const QString &path) override;
};

// Opens the names file in the editor and returns at once.
void editNames(const QString &path, ProgramLauncher &launcher);

} // namespace name_draw

#endif
