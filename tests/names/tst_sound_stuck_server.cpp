// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// A sound server that takes the connection and never answers (a stuck or
// stopped server): the draws go on as ever, the winner shows when the draw
// window closes, and the window answers all along.
#include "names/main_window.h"
#include "tests/names/draw_watch.h"
#include "tests/names/sound_test_main.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

class TestSoundStuckServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void drawsGoOnWhileTheServerNeverAnswers();

private:
    QTemporaryDir m_dir;
    QLocalServer m_server;
    std::vector<QLocalSocket *> m_connections;
};

void TestSoundStuckServer::initTestCase()
{
    // Listens and takes every connection, and never says a word.
    QVERIFY(m_server.listen(m_dir.filePath("native")));
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            m_connections.push_back(socket);
        }
    });
    // Before anything in this process asks for the sound server.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_server.fullServerName()));
}

void TestSoundStuckServer::cleanupTestCase()
{
    // Hung up on, the sound thread's wait ends, and the process can end.
    m_server.close();
    for (QLocalSocket *socket : m_connections) {
        socket->abort();
    }
}

void TestSoundStuckServer::drawsGoOnWhileTheServerNeverAnswers()
{
    testsupport::DrawWatch watch;
    for (int draw = 1; draw <= 2; ++draw) {
        const testsupport::DrawTimes times = watch.runDraw();
        QVERIFY2(testsupport::lateness(times).isEmpty(), qPrintable(testsupport::lateness(times)));
        QVERIFY(!watch.form().winnerLabel.caption().isEmpty());
    }
    // The sound client did reach the server: it was the server that kept silent.
    QVERIFY(!m_connections.empty());
}

DRAW_SOUND_TEST_MAIN(TestSoundStuckServer)
#include "tst_sound_stuck_server.moc"
