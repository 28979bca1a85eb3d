// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The local socket by which a second copy of a program finds the first: a
// knock reaches the one listening, and nothing else counts as a listener (a
// listener of another user least of all); the socket goes with its door.
#include "platform/local_door.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

class TestLocalDoor : public QObject
{
    Q_OBJECT

private slots:
    void aKnockReachesTheListener();
    void nobodyListens_data();
    void nobodyListens();
    void aSocketLeftBehindIsTakenOver();
    void aPathTooLongIsTold();
    void theSocketGoesWithItsDoor();
    void aDoorLeavesTheSocketOfOneThatTookItsPlace();
    void aListenerOfAnotherUserIsNotTrusted();
};

namespace {

// A user who is not this one, for the cases that only root can set up.
constexpr uid_t OtherUser = 65534;

// A socket file as a program that was killed leaves it: bound, nobody listening.
bool leaveSocketFile(const QString &path)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const bool bound = ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return bound;
}

} // namespace

void TestLocalDoor::aKnockReachesTheListener()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("door");
    platform::LocalDoor door;
    int knocks = 0;
    QVERIFY2(door.listen(path, [&knocks] { ++knocks; }), qPrintable(door.errorString()));
    QVERIFY(platform::knockOn(path, 1000));
    QVERIFY(platform::knockOn(path, 1000));
    QTRY_COMPARE(knocks, 2);
    // Only its owner may knock.
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 0777, 0600u);
}

void TestLocalDoor::nobodyListens_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("no file") << QString();
    QTest::newRow("a socket left behind") << QStringLiteral("socket");
    QTest::newRow("a plain file") << QStringLiteral("file");
}

void TestLocalDoor::nobodyListens()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = dir.filePath("door");
    if (what == QLatin1String("socket")) {
        QVERIFY(leaveSocketFile(path));
    } else if (what == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!platform::knockOn(path, 5000));
    // Refused at once: the wait is only for a listener that is busy.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
}

void TestLocalDoor::aSocketLeftBehindIsTakenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("door");
    QVERIFY(leaveSocketFile(path));
    platform::LocalDoor door;
    bool knocked = false;
    QVERIFY2(door.listen(path, [&knocked] { knocked = true; }), qPrintable(door.errorString()));
    QVERIFY(platform::knockOn(path, 1000));
    QTRY_VERIFY(knocked);
}

void TestLocalDoor::aPathTooLongIsTold()
{
    const QString path = QDir::tempPath() + u'/' + QString(200, u'd');
    platform::LocalDoor door;
    QVERIFY(!door.listen(path, [] {}));
    QVERIFY(door.errorString().contains(QStringLiteral("too long")));
    QVERIFY(!platform::knockOn(path, 1000));
}

void TestLocalDoor::theSocketGoesWithItsDoor()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("door");
    {
        platform::LocalDoor door;
        QVERIFY2(door.listen(path, [] {}), qPrintable(door.errorString()));
        QVERIFY(QFileInfo::exists(path));
        door.close();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!platform::knockOn(path, 1000));
    }
    {
        platform::LocalDoor door;
        QVERIFY2(door.listen(path, [] {}), qPrintable(door.errorString()));
    }
    QVERIFY(!QFileInfo::exists(path));
}

void TestLocalDoor::aDoorLeavesTheSocketOfOneThatTookItsPlace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("door");
    platform::LocalDoor first;
    QVERIFY2(first.listen(path, [] {}), qPrintable(first.errorString()));
    platform::LocalDoor second;
    bool knocked = false;
    QVERIFY2(second.listen(path, [&knocked] { knocked = true; }), qPrintable(second.errorString()));
    first.close();
    QVERIFY(platform::knockOn(path, 1000));
    QTRY_VERIFY(knocked);
}

// Another user who holds the place where this user's door would be does not
// pass for a copy of the program: the program starts, and its door takes the
// place over.
void TestLocalDoor::aListenerOfAnotherUserIsNotTrusted()
{
    if (::geteuid() != 0) {
        QSKIP("only root can listen as another user");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("door");
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));

    int ready[2];
    int hold[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(hold), 0);
    const pid_t other = ::fork();
    QVERIFY(other >= 0);
    if (other == 0) {
        // Only calls that are safe after a fork, up to the end. The parent's
        // end of the pipe closes here, so that its close ends the wait below.
        ::close(hold[1]);
        ::close(ready[0]);
        // The socket is bound here, and listens as the other user: a listener
        // is known by who it was when it began to listen.
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool listening =
            ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::setuid(OtherUser) == 0 && ::listen(s, 8) == 0;
        const char told = listening ? 'y' : 'n';
        static_cast<void>(::write(ready[1], &told, 1));
        char c = 0;
        static_cast<void>(::read(hold[0], &c, 1));
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char told = 0;
    QCOMPARE(::read(ready[0], &told, 1), ssize_t(1));
    const bool notTrusted = !platform::knockOn(path, 1000);
    platform::LocalDoor door;
    bool knocked = false;
    const bool listening = door.listen(path, [&knocked] { knocked = true; });
    const bool reached = platform::knockOn(path, 1000);
    ::close(hold[1]);
    ::close(ready[0]);
    int status = 0;
    ::waitpid(other, &status, 0);

    QCOMPARE(told, 'y');
    QVERIFY(notTrusted);
    QVERIFY2(listening, qPrintable(door.errorString()));
    QVERIFY(reached);
    QTRY_VERIFY(knocked);
}

QTEST_GUILESS_MAIN(TestLocalDoor)

#include "tst_local_door.moc"
