// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_CRYPTO_LIBRARY_H
#define TESTS_SUPPORT_CRYPTO_LIBRARY_H

#include <QProcessEnvironment>

namespace testsupport {

// The environment for a program that is to run as on a machine without the
// system's crypto library: a library loaded ahead of all others makes every
// opening of it fail.
QProcessEnvironment withoutTheCryptoLibrary(QProcessEnvironment environment);

} // namespace testsupport

#endif
