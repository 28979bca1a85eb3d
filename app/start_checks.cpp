// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/start_checks.h"

#include "app/program_end.h"
#include "values/sha256.h"

#include <QFontDatabase>
#include <QMessageBox>

#include <cstdio>
#include <utility>

namespace app {

// Finds out whether something the program cannot do without is missing, an empty optional meaning
// that it is there. The checks only return texts; refuseToStart reports them and ends the process.
// The font query and the box need the application object to exist already.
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

std::optional<MissingLibrary> missingCryptoLibrary()
{
    std::optional<QString> why = values::Sha256::unavailable();
    if (!why) {
        return std::nullopt;
    }
    // The reason given by the hash code becomes the logged text, apart from the Arabic one for the
    // window.
    return MissingLibrary{QStringLiteral("مكتبة التشفير (libcrypto) غير موجودة على هذا الجهاز، فلا "
                                         "يمكن إجراء السحب ولا تسجيله. ثبّتها (Debian: libssl3) "
                                         "ثم أعد تشغيل البرنامج."),
                          std::move(*why)};
}

void refuseToStart(const QString &program, const QString &shown, const QString &logged)
{
    // Written before the box, which blocks until it is closed.
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(logged));
    std::fflush(stderr);
    QMessageBox::critical(nullptr, QString(), shown);
    // With no steps set, only the flush and the exit with status 1 remain.
    endProcess({}, 1);
}

} // namespace app
