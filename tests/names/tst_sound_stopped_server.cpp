// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// A real sound server of the test's own, stopped (SIGSTOP) in the middle of a
// run: the draws go on as ever, and the sound comes back with the server.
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

#include <csignal>
#include <optional>

#include <sys/types.h>

using testsupport::MonitorRate;

namespace {

const QString Sink = QStringLiteral("faults_rec");
// Well above the silence of the null sink, well below the sound's first note.
constexpr int Loud = 1000;

qint64 ms(qint64 samples)
{
    return samples * 1000 / MonitorRate;
}

} // namespace

class TestSoundStoppedServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void drawsGoOnWhileTheServerIsStopped();

private:
    void signalServer(int signal);
    // Where the sound began, in ms from the moment the winner was painted; nullopt if no sound.
    std::optional<qint64> soundAfterWinner(qint64 winnerSample, int withinMs);

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_silence;
    std::optional<testsupport::MonitorRecorder> m_recorder;
};

void TestSoundStoppedServer::initTestCase()
{
    // A server of this test's own: stopping the suite's would stall every other sound test.
    const QString runtime = m_dir.filePath("runtime");
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = m_dir.filePath("native");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.remove("PULSE_SERVER");
    m_server.setProcessEnvironment(environment);
    m_server.setStandardOutputFile(m_dir.filePath("pulseaudio.log"));
    m_server.setStandardErrorFile(m_dir.filePath("pulseaudio.log"));
    m_server.start("pulseaudio",
                   {"-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "-L",
                    "module-native-protocol-unix socket=" + socket, "-L",
                    "module-null-sink sink_name=" + Sink, "-L", "module-always-sink"});
    if (!m_server.waitForStarted(5000)) {
        QSKIP("pulseaudio cannot be started here");
    }
    // Before anything in this process asks for the sound server.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
    QElapsedTimer waited;
    waited.start();
    int answered = -1;
    while (answered != 0 && waited.elapsed() < 10000) {
        answered = QProcess::execute("pactl", {"set-default-sink", Sink});
        if (answered != 0) {
            QTest::qWait(100);
        }
    }
    QVERIFY2(answered == 0, "the test's sound server did not come up");
    // An idle null sink hands its monitor out in large blocks; a steady stream of silence
    // keeps it prompt.
    m_silence.setStandardInputFile("/dev/zero");
    m_silence.start("pacat", {"-p", "-d", Sink, "--latency-msec=10"});
    QVERIFY(m_silence.waitForStarted(5000));
    m_recorder.emplace(Sink);
    QVERIFY2(m_recorder->start(), qPrintable(m_recorder->errors()));
}

void TestSoundStoppedServer::cleanupTestCase()
{
    signalServer(SIGCONT);
    m_recorder.reset();
    for (QProcess *process : {&m_silence, &m_server}) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

void TestSoundStoppedServer::signalServer(int signal)
{
    if (m_server.state() == QProcess::Running) {
        ::kill(pid_t(m_server.processId()), signal);
    }
}

std::optional<qint64> TestSoundStoppedServer::soundAfterWinner(qint64 winnerSample, int withinMs)
{
    QElapsedTimer waited;
    waited.start();
    const qint64 until = winnerSample + qint64(withinMs) * MonitorRate / 1000;
    while (m_recorder->samplesSoFar() < until && waited.elapsed() < withinMs + 5000) {
        QTest::qWait(20);
    }
    const QList<qint16> heard = m_recorder->samples();
    const qint64 onset =
        testsupport::firstLoudSample(heard.mid(0, until), winnerSample - MonitorRate / 5, Loud);
    if (onset < 0) {
        return std::nullopt;
    }
    return ms(onset - winnerSample);
}

void TestSoundStoppedServer::drawsGoOnWhileTheServerIsStopped()
{
    testsupport::DrawWatch watch;
    const auto verifyOnTime = [](const testsupport::DrawTimes &times) {
        QVERIFY2(testsupport::lateness(times).isEmpty(), qPrintable(testsupport::lateness(times)));
    };
    qint64 winnerSample = 0;
    const auto markWinner = [&] { winnerSample = m_recorder->samplesSoFar(); };

    // The server answers: the sound comes with the winner.
    verifyOnTime(watch.runDraw(20000, markWinner));
    if (QTest::currentTestFailed()) {
        return;
    }
    const std::optional<qint64> first = soundAfterWinner(winnerSample, 1000);
    QVERIFY2(first, "no sound with the first winner");
    qInfo("the sound began %lld ms after the winner was painted", *first);
    // Some 10 to 30 ms on a quiet machine. A busy one, running the suite in
    // parallel, adds to it either way: the sound is asked for as the draw
    // window closes, a moment before the main window comes back, and the
    // watch that sees the winner painted can itself be late.
    QVERIFY2(*first >= -150 && *first <= 150, qPrintable(QString::number(*first)));

    // The server is stopped: it holds its connections and answers nothing.
    signalServer(SIGSTOP);
    verifyOnTime(watch.runDraw());
    if (QTest::currentTestFailed()) {
        return;
    }
    verifyOnTime(watch.runDraw());
    if (QTest::currentTestFailed()) {
        return;
    }

    // Back again: the next draw has its sound; the ones it missed do not come late.
    signalServer(SIGCONT);
    QTest::qWait(500);
    const qint64 resumed = m_recorder->samplesSoFar();
    verifyOnTime(watch.runDraw(20000, markWinner));
    if (QTest::currentTestFailed()) {
        return;
    }
    // Up to the draw's own sound, which may begin a moment before the winner's
    // paint, as the first draw's may (the same 150 ms on a busy machine). A
    // missed sound would come at once when the server goes on, seconds before.
    const QList<qint16> beforeDraw = m_recorder->samples();
    const qint64 ownSound = winnerSample - 150 * MonitorRate / 1000;
    QVERIFY2(testsupport::firstLoudSample(beforeDraw.mid(0, ownSound), resumed, Loud) < 0,
             "a missed sound came late");
    const std::optional<qint64> last = soundAfterWinner(winnerSample, 1000);
    QVERIFY2(last, "no sound once the server was back");
    qInfo("with the server back, the sound began %lld ms after the winner was painted", *last);
}

DRAW_SOUND_TEST_MAIN(TestSoundStoppedServer)
#include "tst_sound_stopped_server.moc"
