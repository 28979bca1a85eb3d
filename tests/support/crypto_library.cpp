// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/crypto_library.h"

namespace testsupport {

QProcessEnvironment withoutTheCryptoLibrary(QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(DRAW_WITHOUT_CRYPTO_LIBRARY));
    // A sanitized program checks that the sanitizer's library comes first of
    // all, and this one comes before it.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty()) {
        sanitizer += u':';
    }
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + QStringLiteral("verify_asan_link_order=0"));
    return environment;
}

} // namespace testsupport
