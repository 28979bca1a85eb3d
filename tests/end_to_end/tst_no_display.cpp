// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Both programs started where there is no display to show them on: each says
// so in one line and ends with status 1, instead of the toolkit's abort.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    bool ended = false;
    int status = -1;
    QProcess::ExitStatus how = QProcess::CrashExit;
    QString output;
};

// The program from a scratch folder of its own, so that a start that goes
// wrong writes no names file beside the build.
Run runProgram(const QString &program, const QProcessEnvironment &environment)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(program);
    QFile::copy(QStringLiteral(DRAW_PROGRAM_DIR "/") + program, copy);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(copy, {});
    Run run;
    run.ended = process.waitForFinished(20000);
    if (!run.ended) {
        process.kill();
        process.waitForFinished();
    }
    run.status = process.exitCode();
    run.how = process.exitStatus();
    run.output =
        QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return run;
}

// No X display, and a runtime folder without a Wayland socket (the one of a
// desktop session running the tests would hold one).
QProcessEnvironment withoutAnyDisplay(const QTemporaryDir &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

} // namespace

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void eachProgramSaysItNeedsADesktop_data();
    void eachProgramSaysItNeedsADesktop();
    void aDisplayThatNeedsNoDesktopStillStarts_data();
    void aDisplayThatNeedsNoDesktopStillStarts();
};

void TestNoDisplay::eachProgramSaysItNeedsADesktop_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");

    for (const char *name : {"names", "number"}) {
        const QString program = QString::fromLatin1(name);
        const QByteArray p = program.toLatin1();
        QTest::newRow(p + ", no display at all") << program << QString() << QString();
        QTest::newRow(p + ", a display that does not exist")
            << program << QStringLiteral(":9731") << QString();
        QTest::newRow(p + ", the X platform asked for without a display")
            << program << QString() << QStringLiteral("xcb");
        QTest::newRow(p + ", a Wayland socket that does not exist")
            << program << QString() << QStringLiteral("wayland");
    }
}

void TestNoDisplay::eachProgramSaysItNeedsADesktop()
{
    QFETCH(QString, program);
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QTemporaryDir runtime;
    QProcessEnvironment environment = withoutAnyDisplay(runtime);
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    if (!platform.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("no-such-wayland"));
    }

    const Run run = runProgram(program, environment);

    QVERIFY2(run.ended, "the program did not end");
    QCOMPARE(run.how, QProcess::NormalExit);
    QCOMPARE(run.status, 1);
    const QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(u"سطح مكتب رسومي"_qs), qPrintable(run.output));
    QVERIFY2(lines.first().contains(u"needs a graphical desktop"_qs), qPrintable(run.output));
}

void TestNoDisplay::aDisplayThatNeedsNoDesktopStillStarts_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("names") << QStringLiteral("names");
    QTest::newRow("number") << QStringLiteral("number");
}

void TestNoDisplay::aDisplayThatNeedsNoDesktopStillStarts()
{
    // The virtual screen of the tests: the program runs until it is ended.
    QFETCH(QString, program);
    QTemporaryDir runtime;
    QProcessEnvironment environment = withoutAnyDisplay(runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QTemporaryDir dir;
    const QString copy = dir.filePath(program);
    QVERIFY(QFile::copy(QStringLiteral(DRAW_PROGRAM_DIR "/") + program, copy));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(copy, {});
    QVERIFY(process.waitForStarted());
    QVERIFY2(!process.waitForFinished(1500), qPrintable(process.readAllStandardError()));
    process.kill();
    process.waitForFinished();
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
