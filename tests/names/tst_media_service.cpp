// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/sound/media_service.h"
#include "names/sound/sound_engine.h"
#include "tests/names/monitor_recorder.h"
#include "tests/names/recording_media.h"
#include "tests/names/sound_test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using names::SoundEngine;
using names::SoundService;
namespace media_error = names::media_error;
using testsupport::MonitorRate;

namespace {

// Checks the sound commands at two levels: as command strings given to SoundService, and as sound
// that really comes out of SoundEngine. The command tests look at the result code, the alias left
// open and the time taken, and need no recording. The other two record the test sink while the
// engine plays, then search the samples for a loud start and for pieces of the wave file itself.
// Positions in a recording are sample indexes, and the index noted just before a call serves as
// its time. Without DRAW_TEST_SINK these two are skipped.
const QString ChooseWav = QStringLiteral(DRAW_PROGRAM_DIR "/choose.wav");
// Well above the silence of the null sink, well below the sound's first note.
constexpr int Loud = 1000;

// The reply buffer is as long as the length passed with it, 128 characters. Its content is
// dropped: the tests go by the returned code, where 0 is success.
quint32 send(SoundService &service, const QString &command)
{
    QString reply(128, QLatin1Char(' '));
    return service.sendString(command, reply, 128);
}

qint64 ms(qint64 samples)
{
    // Multiplying before dividing keeps the fraction of a second: half of MonitorRate gives 500,
    // where dividing first would give 0.
    return samples * 1000 / MonitorRate;
}

} // namespace

class TestMediaService : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void everyCommandReturnsAtOnce();
    void soundComesOutPromptlyFromItsBeginning();
    void secondCallRestartsTheSoundFromItsBeginning();

private:
    // Not a slot, so Qt Test does not take it for a test.
    bool startRecorder(testsupport::MonitorRecorder &recorder);
};

// A row gives the commands that must succeed first, the command under test, its code, and whether
// the alias wav is open afterwards. That last column shows that a refused command changes nothing:
// a sound that was open stays open, and a failed open leaves no alias.
void TestMediaService::commands_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<quint32>("result");
    QTest::addColumn<bool>("openAfter");

    const QString open = "open waveaudio!" + ChooseWav + " alias wav";
    QTest::newRow("open") << QStringList{} << open << 0u << true;
    // Only the keywords and the device name change case here. The path is given as it is, since
    // file names can depend on case.
    QTest::newRow("open, keywords in any case")
        << QStringList{} << "OPEN WaveAudio!" + ChooseWav + " ALIAS wav" << 0u << true;
    QTest::newRow("play") << QStringList{open} << "play wav" << 0u << true;
    QTest::newRow("stop keeps it open")
        << QStringList{open, "play wav"} << "stop wav" << 0u << true;
    QTest::newRow("close") << QStringList{open, "play wav"} << "close wav" << 0u << false;
    QTest::newRow("alias in another case") << QStringList{open} << "close WAV" << 0u << false;
    QTest::newRow("play after close")
        << QStringList{open, "close wav"} << "play wav" << media_error::InvalidDeviceName << false;
    QTest::newRow("stop of an unknown alias")
        << QStringList{} << "stop midi" << media_error::InvalidDeviceName << false;
    QTest::newRow("close of an unknown alias")
        << QStringList{} << "close midi" << media_error::InvalidDeviceName << false;
    // The second open is refused and the first one keeps the alias, hence true in the last column.
    QTest::newRow("alias already open")
        << QStringList{open} << open << media_error::DuplicateAlias << true;
    QTest::newRow("empty path") << QStringList{} << "open waveaudio! alias wav"
                                << media_error::FileNotFound << false;
    QTest::newRow("missing file") << QStringList{} << "open waveaudio!/no/such.wav alias wav"
                                  << media_error::FileNotFound << false;
    QTest::newRow("folder") << QStringList{} << "open waveaudio!" DRAW_PROGRAM_DIR " alias wav"
                            << media_error::FileNotFound << false;
    // Code that ended the path at the NUL would find choose.wav and open it. The whole path has to
    // count, and no file has such a name.
    QTest::newRow("path with a NUL")
        << QStringList{} << "open waveaudio!" + ChooseWav + QChar(0) + " alias wav"
        << media_error::FileNotFound << false;
    // CMakeCache.txt stands in for a file that exists but holds no wave data, which must give
    // another code than a missing file. The row needs that file one folder above DRAW_PROGRAM_DIR.
    QTest::newRow("not a wave file")
        << QStringList{} << "open waveaudio!" DRAW_PROGRAM_DIR "/../CMakeCache.txt alias wav"
        << media_error::InvalidFile << false;
    QTest::newRow("other device") << QStringList{} << "open sequencer!" + ChooseWav + " alias wav"
                                  << media_error::InvalidDeviceName << false;
    QTest::newRow("no alias") << QStringList{} << "open waveaudio!" + ChooseWav
                              << media_error::UnrecognizedKeyword << false;
    QTest::newRow("unknown command")
        << QStringList{open} << "pause wav" << media_error::UnrecognizedCommand << true;
    QTest::newRow("empty command")
        << QStringList{} << QString() << media_error::UnrecognizedCommand << false;
    // Words after the alias make the whole command fail; they are not skipped to play the sound
    // anyway.
    QTest::newRow("extra words") << QStringList{open} << "play wav from 0"
                                 << media_error::UnrecognizedKeyword << true;
}

void TestMediaService::commands()
{
    QFETCH(QStringList, before);
    QFETCH(QString, command);
    QFETCH(quint32, result);
    QFETCH(bool, openAfter);
    // A new service for each row, so that an alias left open by one cannot turn up in the next.
    SoundService service;
    for (const QString &b : before) {
        // The preparing commands are checked as well, so a row cannot pass for the wrong reason
        // when its set-up failed.
        QCOMPARE(send(service, b), 0u);
    }
    QCOMPARE(send(service, command), result);
    QCOMPARE(testsupport::isAliasOpen(service, "wav"), openAfter);
}

void TestMediaService::everyCommandReturnsAtOnce()
{
    SoundService service;
    QElapsedTimer clock;
    // The clock starts after the service is built, so the limit covers the five commands alone.
    clock.start();
    send(service, "open waveaudio!" + ChooseWav + " alias wav");
    send(service, "play wav");
    send(service, "stop wav");
    send(service, "play wav");
    send(service, "close wav");
    // The sound lasts 1.6 s; waiting for any part of it would take far longer than this.
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
}

// Prints the recorder's own errors before giving up, since the caller's QVERIFY would report only
// that the start failed.
bool TestMediaService::startRecorder(testsupport::MonitorRecorder &recorder)
{
    if (!recorder.start()) {
        qWarning("recorder: %s", qPrintable(recorder.errors()));
        return false;
    }
    return true;
}

void TestMediaService::soundComesOutPromptlyFromItsBeginning()
{
    const QString sink = qEnvironmentVariable("DRAW_TEST_SINK");
    if (sink.isEmpty()) {
        QSKIP("no test sound server (DRAW_TEST_SINK is set by ./test)");
    }
    const QList<qint16> sound = testsupport::readWaveSamples(ChooseWav);
    // The sound must last more than a second, so that the recording has a real sound to find.
    QVERIFY(sound.size() > MonitorRate);
    testsupport::MonitorRecorder recorder(sink);
    QVERIFY(startRecorder(recorder));
    SoundEngine engine;

    // Samples recorded before this index are from before the call and are left out of the search
    // for the onset.
    const qint64 atCall = recorder.samplesSoFar();
    QElapsedTimer call;
    call.start();
    QCOMPARE(engine.playWave(ChooseWav), 0u);
    QVERIFY2(call.elapsed() < 100, "playWave waited for the sound");
    // Two seconds of samples cover the whole sound of 1.6 s. The count of samples is waited for,
    // not the clock, because the recording may lag behind.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.samplesSoFar() > atCall + 2 * MonitorRate, 10000);
    recorder.stop();

    const QList<qint16> heard = recorder.samples();
    const qint64 onset = testsupport::firstLoudSample(heard, atCall, Loud);
    QVERIFY2(onset >= 0, "no sound came out");
    qInfo("sound started %lld ms after the call", ms(onset - atCall));
    // A loud sample proves only that something was heard in time; the match below proves that it
    // was the sound's beginning.
    QVERIFY2(ms(onset - atCall) < 150,
             qPrintable(QString("sound started %1 ms after the call").arg(ms(onset - atCall))));
    // What came out is the sound from its first note on.
    const testsupport::Match match =
        testsupport::bestMatch(heard, sound.mid(0, MonitorRate / 20), onset - 200, onset + 200);
    // The piece compared is the first twentieth of a second, 50 ms, sought within 200 samples on
    // either side of the onset. Some room is needed because the first sample above Loud comes a
    // little after the true start.
    QVERIFY2(match.correlation > 0.9, qPrintable(QString::number(match.correlation)));
}

void TestMediaService::secondCallRestartsTheSoundFromItsBeginning()
{
    const QString sink = qEnvironmentVariable("DRAW_TEST_SINK");
    if (sink.isEmpty()) {
        QSKIP("no test sound server (DRAW_TEST_SINK is set by ./test)");
    }
    const QList<qint16> sound = testsupport::readWaveSamples(ChooseWav);
    const QList<qint16> firstNote = sound.mid(0, MonitorRate / 20);
    testsupport::MonitorRecorder recorder(sink);
    QVERIFY(startRecorder(recorder));
    SoundEngine engine;

    const qint64 atFirst = recorder.samplesSoFar();
    QCOMPARE(engine.playWave(ChooseWav), 0u);
    // Well into the first sound, where the chord rings and the first note alone is long past.
    qint64 firstOnset = -1;
    // The macro evaluates its condition again on each try, so the assignment inside it searches
    // the grown recording anew until a loud sample is found, and leaves its index in firstOnset.
    QTRY_VERIFY_WITH_TIMEOUT(
        (firstOnset = testsupport::firstLoudSample(recorder.samples(), atFirst, Loud)) >= 0, 5000);
    // Six tenths of a second after the onset, a sound of 1.6 s still has about one second to go,
    // so the second call comes while it plays.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.samplesSoFar() > firstOnset + MonitorRate * 6 / 10, 5000);
    const qint64 atSecond = recorder.samplesSoFar();
    QCOMPARE(engine.playWave(ChooseWav), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.samplesSoFar() > atSecond + 2 * MonitorRate, 10000);
    recorder.stop();

    // The check below starts MonitorRate / 50 samples, which is 20 ms, ahead of the second call.
    const QList<qint16> heard = recorder.samples();
    // Just before the second call the first sound was still playing...
    QVERIFY(testsupport::firstLoudSample(heard, atSecond - MonitorRate / 50, Loud) < atSecond);
    // ...and after it the sound starts again from its first note.
    const testsupport::Match again =
        testsupport::bestMatch(heard, firstNote, atSecond, atSecond + MonitorRate / 2);
    // The match gives an index in the whole recording, so the index of the call is taken off to
    // get the delay. The search covers half a second from the call on.
    qInfo("restarted %lld ms after the second call (fit %.3f)", ms(again.offset - atSecond),
          again.correlation);
    QVERIFY2(again.correlation > 0.9,
             qPrintable(QString("best fit of the first note after the second call: %1 at %2 ms")
                            .arg(again.correlation)
                            .arg(ms(again.offset - atSecond))));
    // The first sound was cut off: the end of the recording is the second sound's end, not a
    // mix with the first one's.
    const testsupport::Match lateChord =
        testsupport::bestMatch(heard, sound.mid(MonitorRate, MonitorRate / 20),
                               again.offset + MonitorRate - 50, again.offset + MonitorRate + 50);
    // The piece starts one second into the sound, so it is expected one second after the restart
    // found above, give or take 50 samples. A restart from some other point in the sound would put
    // it elsewhere.
    QVERIFY2(lateChord.correlation > 0.9, qPrintable(QString::number(lateChord.correlation)));
}

DRAW_SOUND_TEST_MAIN(TestMediaService)
#include "tst_media_service.moc"
