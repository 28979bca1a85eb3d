// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Plays one wave file through SoundEngine, lets the sound machinery run for half a second and
// reports what happened, so that a test can watch playWave in a process of its own (without a
// sound server, say).
#include "app/program_end.h"
#include "names/sound/sound_engine.h"
#include "names/sound/sound_thread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    names::SoundEngine engine;
    QElapsedTimer clock;
    clock.start();
    const quint32 result = engine.playWave(QString::fromLocal8Bit(argv[1]));
    const qint64 callMs = clock.elapsed();
    QTimer::singleShot(500, &app, [&] {
        std::printf("result %u call %lld ms windows %lld\n", result, callMs,
                    qint64(QApplication::topLevelWidgets().size()));
        std::fflush(stdout);
        QApplication::quit();
    });
    // Ends as the program does: the sound thread stopped within its time
    // limit, then the process exits.
    const app::EndSteps end{{}, [] { names::sound_thread::finish(2000); }};
    app::endProcess(end, QApplication::exec());
}
