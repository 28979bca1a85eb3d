// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The sound server of a hall changes under a running program: it is stopped
// and started again, and the desktop moves the default output to another
// device (a projector's or a USB speaker's). The next draw after each change
// is heard where the sound now goes.
#include "names/main_window.h"
#include "tests/names/draw_watch.h"
#include "tests/names/monitor_recorder.h"
#include "tests/names/sound_test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using testsupport::MonitorRate;

namespace {

const QString Hall = QStringLiteral("hall_speakers");
const QString Projector = QStringLiteral("hall_projector");
// Well above the silence of the null sink, well below the sound's first note.
constexpr int Loud = 1000;

} // namespace

class TestSoundFollowsTheHall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theSoundComesBackWithTheServerAndFollowsTheDefaultOutput();

private:
    bool startServer();
    void stopServer();
    bool pactl(const QStringList &arguments);
    bool listenTo(const QString &sink);
    void stopSilence();
    // Whether the sink played a loud sound within the time after the sample.
    bool heardAfter(qint64 from, int withinMs);

    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    QProcess m_server;
    std::unique_ptr<QProcess> m_silence;
    std::optional<testsupport::MonitorRecorder> m_recorder;
};

void TestSoundFollowsTheHall::initTestCase()
{
    const QString runtime = m_dir.filePath("runtime");
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert("XDG_RUNTIME_DIR", runtime);
    m_environment.remove("PULSE_SERVER");
    if (!startServer()) {
        QSKIP("pulseaudio cannot be started here");
    }
    // Before anything in this process asks for the sound server.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_dir.filePath("native")));
    QVERIFY(listenTo(Hall));
}

void TestSoundFollowsTheHall::cleanupTestCase()
{
    m_recorder.reset();
    stopSilence();
    stopServer();
}

bool TestSoundFollowsTheHall::startServer()
{
    m_server.setProcessEnvironment(m_environment);
    m_server.setStandardOutputFile(m_dir.filePath("pulseaudio.log"), QIODevice::Append);
    m_server.setStandardErrorFile(m_dir.filePath("pulseaudio.log"), QIODevice::Append);
    m_server.start("pulseaudio",
                   {"-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "-L",
                    "module-native-protocol-unix socket=" + m_dir.filePath("native"), "-L",
                    "module-null-sink sink_name=" + Hall, "-L",
                    "module-null-sink sink_name=" + Projector, "-L", "module-always-sink"});
    if (!m_server.waitForStarted(5000)) {
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (pactl({"set-default-sink", Hall})) {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

void TestSoundFollowsTheHall::stopServer()
{
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

void TestSoundFollowsTheHall::stopSilence()
{
    if (m_silence) {
        m_silence->kill();
        m_silence->waitForFinished(5000);
        m_silence.reset();
    }
}

bool TestSoundFollowsTheHall::pactl(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = m_environment;
    environment.insert("PULSE_SERVER", "unix:" + m_dir.filePath("native"));
    process.setProcessEnvironment(environment);
    process.start("pactl", arguments);
    return process.waitForFinished(5000) && process.exitCode() == 0;
}

bool TestSoundFollowsTheHall::listenTo(const QString &sink)
{
    m_recorder.reset();
    stopSilence();
    // An idle null sink hands its monitor out in large blocks; a steady
    // stream of silence keeps it prompt.
    m_silence = std::make_unique<QProcess>();
    QProcessEnvironment environment = m_environment;
    environment.insert("PULSE_SERVER", "unix:" + m_dir.filePath("native"));
    m_silence->setProcessEnvironment(environment);
    m_silence->setStandardInputFile("/dev/zero");
    m_silence->start("pacat", {"-p", "-d", sink, "--latency-msec=10"});
    if (!m_silence->waitForStarted(5000)) {
        return false;
    }
    m_recorder.emplace(sink);
    return m_recorder->start();
}

bool TestSoundFollowsTheHall::heardAfter(qint64 from, int withinMs)
{
    const qint64 until = from + qint64(withinMs) * MonitorRate / 1000;
    QElapsedTimer waited;
    waited.start();
    while (m_recorder->samplesSoFar() < until && waited.elapsed() < withinMs + 5000) {
        QTest::qWait(20);
    }
    return testsupport::firstLoudSample(m_recorder->samples().mid(0, until), from, Loud) >= 0;
}

void TestSoundFollowsTheHall::theSoundComesBackWithTheServerAndFollowsTheDefaultOutput()
{
    testsupport::DrawWatch watch;
    qint64 winnerSample = 0;
    const auto markWinner = [&] { winnerSample = m_recorder->samplesSoFar(); };
    const auto verifyOnTime = [](const testsupport::DrawTimes &times) {
        QVERIFY2(testsupport::lateness(times).isEmpty(), qPrintable(testsupport::lateness(times)));
    };

    verifyOnTime(watch.runDraw(20000, markWinner));
    QVERIFY2(heardAfter(winnerSample, 1500), "no sound with the first winner");

    // The server goes away while the hall waits, and the show goes on.
    stopServer();
    verifyOnTime(watch.runDraw());
    if (QTest::currentTestFailed()) {
        return;
    }

    // It comes back: the next draw is heard there.
    QVERIFY(startServer());
    QVERIFY(listenTo(Hall));
    verifyOnTime(watch.runDraw(20000, markWinner));
    QVERIFY2(heardAfter(winnerSample, 1500), "no sound once the server was back");

    // The desktop moves the default output to the projector: the next draw
    // is heard there.
    QVERIFY(pactl({"set-default-sink", Projector}));
    QVERIFY(listenTo(Projector));
    verifyOnTime(watch.runDraw(20000, markWinner));
    QVERIFY2(heardAfter(winnerSample, 1500), "no sound on the new default output");
}

DRAW_SOUND_TEST_MAIN(TestSoundFollowsTheHall)
#include "tst_sound_follows_the_hall.moc"
