/*
 * Tests for an Arabic font and ends a program that cannot start. missingArabicFont only returns
 * the text to show; refuseToStart does the ending.
 */
#include "app/start_checks.h"

#include "app/program_end.h"

#include <QFontDatabase>
#include <QMessageBox>

#include <cstdio>

namespace app {

std::optional<QString> missingArabicFont()
{
    if (!QFontDatabase::families(QFontDatabase::Arabic).isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("لا يوجد على هذا الجهاز خط فيه الحروف العربية، فلا يمكن عرض البرنامج.\n"
                          "No font with Arabic letters is installed here, so the program cannot "
                          "show its windows; install one (Debian: fonts-noto-core) and start it "
                          "again.");
}

void refuseToStart(const QString &program, const QString &shown, const QString &logged)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(logged));
    // Written out now, because the message box holds the program until it is closed.
    std::fflush(stderr);
    QMessageBox::critical(nullptr, QString(), shown);
    // Empty steps: endProcess skips both.
    endProcess({}, 1);
}

} // namespace app
