// The local socket by which a second copy of a program finds the first: a
// knock reaches the one listening, and nothing else counts as a listener.
#include "platform/local_door.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
};

namespace {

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

QTEST_GUILESS_MAIN(TestLocalDoor)

#include "tst_local_door.moc"
