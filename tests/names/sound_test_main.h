// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_NAMES_SOUND_TEST_MAIN_H
#define TESTS_NAMES_SOUND_TEST_MAIN_H

#include "app/program_end.h"
#include "names/sound/sound_thread.h"

#include <QApplication>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define DRAW_CHECK_LEAKS_NOW() __lsan_do_leak_check()
#else
#define DRAW_CHECK_LEAKS_NOW()
#endif

// The main of a test whose windows may play sounds: it ends as the program
// does, through the one end sequence (the sound thread stopped within a time
// limit, then the process exits), so that the sound server's client library
// is never torn down at exit under a sound that is still going. Leaks are
// looked for before that end, as they would be at a normal exit.
#define DRAW_SOUND_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        int status = 0;                                                                            \
        {                                                                                          \
            TestObject test;                                                                       \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            status = QTest::qExec(&test, argc, argv);                                              \
        }                                                                                          \
        const app::EndSteps end{{}, [] { names::sound_thread::finish(2000); }};                    \
        DRAW_CHECK_LEAKS_NOW();                                                                    \
        app::endProcess(end, status);                                                              \
    }

#endif
