// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/sound/media_service.h"
#include "names/sound/sound_engine.h"
#include "tests/names/recording_media.h"
#include "tests/names/sound_test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using names::SoundEngine;
using testsupport::RecordingMedia;
using testsupport::RecordingShortPaths;

namespace {

// Checks how the sound engine turns one playWave call into six media commands, and what it does
// when the file or the sound server is missing. Most tests hand the engine a recording media
// service and a recording short-path lookup, then read the logged commands by position: 0 to 3
// clear away earlier sounds, 4 opens the file and 5 plays it. The last test runs a separate
// program instead, because it needs an environment of its own.
const QString ChooseWav = QStringLiteral(DRAW_PROGRAM_DIR "/choose.wav");

// The commands in the order they must be sent: the alias has to be closed before it can be opened
// again, and opened before it can be played. An empty path leaves nothing between the exclamation
// mark and the blank before "alias".
QStringList sixCommands(const QString &shortPath)
{
    return {"stop wav",
            "close wav",
            "stop midi",
            "close midi",
            "open waveaudio!" + shortPath + " alias wav",
            "play wav"};
}

} // namespace

class TestSoundEngine : public QObject
{
    Q_OBJECT

private slots:
    void firstCallOfARunOpensAndPlaysDespiteTheFailingStops();
    void secondCallStopsAndClosesTheFirstSound();
    void missingFilePlaysNothing();
    void wholePathWithBlanksAndArabicIsOpened_data();
    void wholePathWithBlanksAndArabicIsOpened();
    void shortPathOfAMissingFileIsEmpty();
    void withoutASoundServerNothingWaitsOrCrashes_data();
    void withoutASoundServerNothingWaitsOrCrashes();
};

void TestSoundEngine::firstCallOfARunOpensAndPlaysDespiteTheFailingStops()
{
    RecordingMedia media;
    RecordingShortPaths paths;
    SoundEngine engine(media, paths);

    QCOMPARE(engine.playWave(ChooseWav), 0u);

    QCOMPARE(media.texts(), sixCommands(ChooseWav));
    // Nothing is open yet, so the four clearing commands must fail. The engine has to carry on
    // past them, since the call as a whole still returns 0.
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(media.commands[i].result != 0, qPrintable(media.commands[i].command));
    }
    QCOMPARE(media.commands[4].result, 0u);
    QCOMPARE(media.commands[5].result, 0u);
    QVERIFY(testsupport::isAliasOpen(media.service, "wav"));
    for (const testsupport::SentCommand &sent : media.commands) {
        // Each command carries a reply buffer of 128 blanks and states that same length.
        QCOMPARE(sent.reply, QString(128, ' '));
        QCOMPARE(sent.replySize, 128);
    }
    QCOMPARE(paths.asked, QStringList{ChooseWav});
    // The buffer holds 165 NUL characters but is announced as 164, one less than its real length.
    QCOMPARE(paths.buffers, QStringList{QString(165, QChar(0))});
    QCOMPARE(paths.bufferSizes, QList<quint32>{164});
}

void TestSoundEngine::secondCallStopsAndClosesTheFirstSound()
{
    RecordingMedia media;
    RecordingShortPaths paths;
    SoundEngine engine(media, paths);
    engine.playWave(ChooseWav);
    // Clears only the log. The first sound stays open in the service, which is why stop and close
    // succeed in the second call.
    media.commands.clear();

    QCOMPARE(engine.playWave(ChooseWav), 0u);

    QCOMPARE(media.texts(), sixCommands(ChooseWav));
    QCOMPARE(media.commands[0].result, 0u); // stop wav
    QCOMPARE(media.commands[1].result, 0u); // close wav
    QVERIFY(media.commands[2].result != 0); // midi is never open
    QVERIFY(media.commands[3].result != 0);
    QCOMPARE(media.commands[4].result, 0u);
    QCOMPARE(media.commands[5].result, 0u);
    QVERIFY(testsupport::isAliasOpen(media.service, "wav"));
}

void TestSoundEngine::missingFilePlaysNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such sound.wav"));
    RecordingMedia media;
    RecordingShortPaths paths;
    SoundEngine engine(media, paths);

    QVERIFY(engine.playWave(path) != 0);

    // All six commands are sent even so: play follows the failed open and fails as well, because
    // there is no alias to play.
    QCOMPARE(media.commands.size(), 6);
    QVERIFY(media.commands[4].result != 0);
    QVERIFY(media.commands[5].result != 0);
    QVERIFY(!testsupport::isAliasOpen(media.service, "wav"));
    // The short path of a missing file is empty, so the open command names no file at all.
    QCOMPARE(media.commands[4].command, QString("open waveaudio! alias wav"));
}

void TestSoundEngine::wholePathWithBlanksAndArabicIsOpened_data()
{
    QTest::addColumn<QString>("name");
    // The name contains the word "alias" between blanks, so an open command cut at the first such
    // word would look for the wrong file.
    QTest::newRow("blanks and Arabic") << QStringLiteral("سحب الجوائز/صوت الفائز alias x.wav");
    // Longer than the 163 characters of the short-path buffer: still opened.
    const QString folder(60, QLatin1Char('d'));
    // Three folders of 60 characters, three slashes and the 10 of choose.wav make 193, before the
    // temporary folder is even counted.
    QTest::newRow("longer than the short-path buffer")
        << folder + "/" + folder + "/" + folder + "/choose.wav";
}

void TestSoundEngine::wholePathWithBlanksAndArabicIsOpened()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The folders must exist first, because QFile::copy creates none.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::copy(ChooseWav, path));
    RecordingMedia media;
    RecordingShortPaths paths;
    SoundEngine engine(media, paths);

    QCOMPARE(engine.playWave(path), 0u);

    QCOMPARE(paths.asked.first(), path);
    // The path is sent whole, neither shortened nor cut off at the buffer's length.
    QCOMPARE(media.commands[4].command, "open waveaudio!" + path + " alias wav");
    QCOMPARE(media.commands[4].result, 0u);
    QVERIFY(testsupport::isAliasOpen(media.service, "wav"));
}

void TestSoundEngine::shortPathOfAMissingFileIsEmpty()
{
    RecordingMedia media;
    RecordingShortPaths paths;
    SoundEngine engine(media, paths);
    QCOMPARE(engine.shortPath(ChooseWav), ChooseWav);
    // An empty result is how a missing file shows. Asking for a short path must not send any media
    // command either.
    QCOMPARE(engine.shortPath(ChooseWav + ".gone").size(), 0);
    QVERIFY(media.commands.isEmpty());
}

void TestSoundEngine::withoutASoundServerNothingWaitsOrCrashes_data()
{
    QTest::addColumn<QString>("path");
    // True means that the call reports success, not that anything is heard: with no server there
    // is nothing to hear in either row.
    QTest::addColumn<bool>("plays");
    QTest::newRow("choose.wav") << ChooseWav << true;
    QTest::newRow("missing choose.wav") << ChooseWav + ".gone" << false;
}

void TestSoundEngine::withoutASoundServerNothingWaitsOrCrashes()
{
    QFETCH(QString, path);
    QFETCH(bool, plays);
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The socket lies in a new, empty folder, so no server can answer there. The runtime folder is
    // moved as well, to keep a server of the desktop from being found.
    env.insert("PULSE_SERVER", "unix:" + runtime.filePath("no-server"));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationDirPath() + "/play_wave_probe", {path});
    // A call that waits for the server without end fails here after 20 seconds, and the next check
    // tells a crash from a normal exit.
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression("result (\\d+) call (\\d+) ms windows (\\d+)").match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    // The probe prints a line such as "result 0 call 3 ms windows 0". A result of 0 must go with
    // the file that exists, and any other number with the missing one.
    QCOMPARE(m.captured(1) == "0", plays);
    // The limit is for the playWave call alone as timed by the probe, so the start of the process
    // does not count.
    QVERIFY2(m.captured(2).toInt() < 100, qPrintable(out));
    QCOMPARE(m.captured(3), QString("0"));
}

DRAW_SOUND_TEST_MAIN(TestSoundEngine)
#include "tst_sound_engine.moc"
