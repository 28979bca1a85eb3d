// The programs under what a hall's machine may hold: a desktop without a
// font that has the Arabic letters, a second copy started in one folder.
#include "tests/end_to_end/desktop.h"

#include <QApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

using namespace end_to_end;

class TestEndToEndHall : public QObject
{
    Q_OBJECT

private slots:
    void withoutAnArabicFontTheProgramSaysSoAndEnds_data();
    void withoutAnArabicFontTheProgramSaysSoAndEnds();
    void aSecondCopyInOneFolderEndsAndTheFirstRunsOn_data();
    void aSecondCopyInOneFolderEndsAndTheFirstRunsOn();
};

void TestEndToEndHall::withoutAnArabicFontTheProgramSaysSoAndEnds_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("names") << QStringLiteral("names");
    QTest::newRow("number") << QStringLiteral("number");
}

void TestEndToEndHall::withoutAnArabicFontTheProgramSaysSoAndEnds()
{
    QFETCH(QString, program);
    ProgramRun run(program);
    // A font configuration that knows no font at all.
    const QString config = run.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    run.process().setProcessEnvironment(environment);

    QVERIFY(run.start(run.filePath(program)));
    const WindowInfo box = run.waitForWindow(30000);
    QVERIFY2(!box.id.isEmpty(), "no message came up");
    saveScreenshot(grabScreen(), QStringLiteral("hall_no_arabic_font_") + program);
    // Only the message is up: no window of the program's own.
    QCOMPARE(run.process().state(), QProcess::Running);
    pressKey(QStringLiteral("Return"));
    QVERIFY(run.waitForExit(10000));
    QCOMPARE(run.process().exitCode(), 1);
    const QString said = QString::fromUtf8(run.process().readAll());
    QVERIFY2(said.contains(program + QStringLiteral(": ")) &&
                 said.contains(QStringLiteral("No font with Arabic letters")),
             qPrintable(said));
}

void TestEndToEndHall::aSecondCopyInOneFolderEndsAndTheFirstRunsOn_data()
{
    withoutAnArabicFontTheProgramSaysSoAndEnds_data();
}

void TestEndToEndHall::aSecondCopyInOneFolderEndsAndTheFirstRunsOn()
{
    QFETCH(QString, program);
    ProgramRun first(program);
    QVERIFY(first.start(first.filePath(program)));
    QVERIFY2(!first.waitForWindow(30000).id.isEmpty(), "the first copy showed no window");

    ProgramRun second;
    QVERIFY(second.start(first.filePath(program), {}, first.folder()));
    QVERIFY2(second.waitForExit(20000), "the second copy did not end");
    QCOMPARE(second.process().exitCode(), 0);
    const QString said = QString::fromUtf8(second.process().readAll());
    QVERIFY2(said.contains(QStringLiteral("already running")), qPrintable(said));

    // The first runs on, with its one window; the second never showed one.
    QTest::qWait(500);
    QCOMPARE(first.process().state(), QProcess::Running);
    QCOMPARE(windowsOf(first.pid()).size(), 1);
    first.process().kill();
    first.waitForExit(10000);

    // Once the first has gone, a new copy starts as ever, even over the
    // socket that the killed one left behind.
    ProgramRun third;
    QVERIFY(third.start(first.filePath(program), {}, first.folder()));
    QVERIFY2(!third.waitForWindow(30000).id.isEmpty(), "a copy after the first did not start");
    third.process().kill();
    third.waitForExit(10000);
}

END_TO_END_MAIN(TestEndToEndHall)
#include "tst_e2e_hall.moc"
