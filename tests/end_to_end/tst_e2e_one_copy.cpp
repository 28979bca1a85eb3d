// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// One copy of each program per program folder, by a door that no other user
// can reach: the socket stands in a folder of the user's own, closed to
// others, only while the program runs, and a second copy still finds it.
#include "tests/end_to_end/desktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace end_to_end;

namespace {

mode_t modeOf(const QString &path, uid_t *owner = nullptr)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return 0;
    }
    if (owner) {
        *owner = info.st_uid;
    }
    return info.st_mode;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

} // namespace

class TestEndToEndOneCopy : public QObject
{
    Q_OBJECT

private slots:
    void theDoorIsTheUsersAloneAndGoesAtTheEnd_data();
    void theDoorIsTheUsersAloneAndGoesAtTheEnd();
    void aRuntimeFolderThatAnotherUserHoldsIsNotUsed_data();
    void aRuntimeFolderThatAnotherUserHoldsIsNotUsed();
};

namespace {

// The session with no runtime folder of its own, and the folder for
// temporary files at temporary: where the user's runtime folder is made then.
QString withoutRuntimeFolder(QProcessEnvironment &environment, const QString &temporary)
{
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    const passwd *user = ::getpwuid(::geteuid());
    return temporary + QStringLiteral("/runtime-") +
           QString::fromLocal8Bit(user ? user->pw_name : "");
}

} // namespace

void TestEndToEndOneCopy::theDoorIsTheUsersAloneAndGoesAtTheEnd_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("runtimeFolder");
    for (const QString &program : {QStringLiteral("names"), QStringLiteral("number")}) {
        QTest::addRow("%s, the session's runtime folder", qPrintable(program)) << program << true;
        QTest::addRow("%s, no runtime folder", qPrintable(program)) << program << false;
    }
}

void TestEndToEndOneCopy::theDoorIsTheUsersAloneAndGoesAtTheEnd()
{
    QFETCH(QString, program);
    QFETCH(bool, runtimeFolder);
    QTemporaryDir runtime;
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString doors;
    if (runtimeFolder) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        doors = runtime.path();
    } else {
        doors = withoutRuntimeFolder(environment, temporary.path());
    }

    ProgramRun first(program);
    first.process().setProcessEnvironment(environment);
    QVERIFY(first.start(first.filePath(program)));
    const WindowInfo window = first.waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the program showed no window");

    QCOMPARE(modeOf(doors) & 0777, mode_t(0700));
    const QStringList entries = entriesOf(doors);
    QCOMPARE(entries.size(), 1);
    QVERIFY2(entries.first().startsWith(QStringLiteral("prize-draw-") + program),
             qPrintable(entries.first()));
    uid_t owner = 0;
    const mode_t mode = modeOf(doors + '/' + entries.first(), &owner);
    QVERIFY(S_ISSOCK(mode));
    QCOMPARE(mode & 0777, mode_t(0600));
    QCOMPARE(owner, ::geteuid());

    ProgramRun second;
    second.process().setProcessEnvironment(environment);
    QVERIFY(second.start(first.filePath(program), {}, first.folder()));
    QVERIFY2(second.waitForExit(20000), "the second copy did not end");
    QCOMPARE(second.process().exitCode(), 0);
    const QString said = QString::fromUtf8(second.process().readAll());
    QVERIFY2(said.contains(QStringLiteral("already running")), qPrintable(said));

    // Ended as a person ends it, the door goes with the program.
    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id});
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(first.waitForExit(10000), "closing the window did not end the program");
    QVERIFY(first.endedWithStatusZero());
    QCOMPARE(entriesOf(doors), QStringList());
}

void TestEndToEndOneCopy::aRuntimeFolderThatAnotherUserHoldsIsNotUsed_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("names") << QStringLiteral("names");
    QTest::newRow("number") << QStringLiteral("number");
}

// Another user who made the folder first, in the folder for temporary files
// that every user shares, cannot hold the door: the program starts and runs,
// only without the check, and says so.
void TestEndToEndOneCopy::aRuntimeFolderThatAnotherUserHoldsIsNotUsed()
{
    if (::geteuid() != 0) {
        QSKIP("only root can make a folder for another user");
    }
    QFETCH(QString, program);
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString held = withoutRuntimeFolder(environment, temporary.path());
    const QByteArray name = QFile::encodeName(held);
    QCOMPARE(::mkdir(name.constData(), 0700), 0);
    QCOMPARE(::chown(name.constData(), 65534, 65534), 0);

    ProgramRun run(program);
    run.process().setProcessEnvironment(environment);
    QVERIFY(run.start(run.filePath(program)));
    const WindowInfo window = run.waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the program showed no window");
    QString said;
    QTRY_VERIFY2_WITH_TIMEOUT((said += QString::fromUtf8(run.process().readAll()))
                                  .contains(QStringLiteral("cannot watch for a second copy")),
                              qPrintable(said), 10000);
    QCOMPARE(entriesOf(held), QStringList());

    runCommand(QStringLiteral("xdotool"),
               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id});
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(run.waitForExit(10000), "closing the window did not end the program");
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 0);
}

END_TO_END_MAIN(TestEndToEndOneCopy)

#include "tst_e2e_one_copy.moc"
