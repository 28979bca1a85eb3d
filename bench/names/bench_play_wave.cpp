// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// How long playWave keeps its caller (the draw window's unload) waiting, against the 5 ms
// target and against a bare QSoundEffect::play() of an already loaded sound in the same run.
#include "app/program_end.h"
#include "bench/support/report.h"
#include "names/sound/sound_engine.h"
#include "names/sound/sound_thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int Calls = 100;

// Lets the sound machinery run between two calls, as the program's event loop would.
void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double elapsedMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DRAW_TEST_SINK")) {
        std::printf("playWave: skipped, no sound server (bench/run starts one)\n");
        return 0;
    }
    const QString wav = QCoreApplication::applicationDirPath() + "/../program/choose.wav";

    QSoundEffect bare;
    bare.setSource(QUrl::fromLocalFile(wav));
    QElapsedTimer waited;
    waited.start();
    while (bare.status() != QSoundEffect::Ready && waited.elapsed() < 5000) {
        pump(10);
    }
    QList<double> bareMs;
    for (int i = 0; i < Calls; ++i) {
        QElapsedTimer clock;
        clock.start();
        bare.play();
        bareMs.append(elapsedMs(clock));
        pump(20);
    }
    bare.stop();

    names::SoundEngine engine;
    engine.playWave(wav); // the first call also connects to the sound server
    pump(50);
    QList<double> playMs;
    for (int i = 0; i < Calls; ++i) {
        QElapsedTimer clock;
        clock.start();
        const quint32 result = engine.playWave(wav);
        playMs.append(elapsedMs(clock));
        if (result != 0) {
            std::printf("playWave failed with %u\n", result);
            return 1;
        }
        pump(20);
    }
    engine.stopSounds();

    const double play = benchsupport::median(playMs);
    const double base = benchsupport::median(bareMs);
    bool ok = benchsupport::reportRatio("playWave, median of 100 calls", play, "the 5 ms target",
                                        5.0, "ms", 1.0);
    // The stop, close and open around the play are the whole difference: the sound's samples
    // stay cached, so opening the file anew costs little beside the play itself.
    ok = benchsupport::reportRatio("playWave against a bare play()", play, "QSoundEffect::play()",
                                   base, "ms", 3.0) &&
         ok;
    // Ends as the program does, with the sound thread stopped first.
    const app::EndSteps end{{}, [] { names::sound_thread::finish(2000); }};
    app::endProcess(end, ok ? 0 : 1);
}
