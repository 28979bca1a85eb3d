// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The record of the draws as an organiser keeps it: both real programs in one
// folder on the real display, two draws of names and one of number, and the
// record checked afterwards with --verify.
#include "record/draw_record.h"
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/end_to_end/shown_results.h"
#include "tests/support/record_file.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <optional>
#include <utility>

#include <csignal>
#include <sys/stat.h>

using namespace end_to_end;
using testsupport::fileBytes;
using testsupport::recordRows;

namespace {

// UTF-8, with a comma and quotes in one name, which the record must quote.
const QStringList Names = {QStringLiteral("علي"), QStringLiteral("فاطمة الزهراء"),
                           QStringLiteral("سارة, \"نور\"")};

// The name whose width in the winner's type matches the letters on show.
QString winnerOnShow(const MainWindowSpots &spots)
{
    // Stays empty unless one look at the screen ends in a single match, so callers test for an
    // empty string and the result of waitFor is not needed.
    QString found;
    waitFor(
        [&] {
            // Both checks below use one picture, so the white share and the letter width belong to
            // the same moment.
            const QImage shot = grabScreen();
            // With less than 30 percent of the winner's area white, no winner is on show yet, and
            // a width measured now would mean nothing.
            if (shareOfColour(shot, spots.winner(), White) < 0.3) {
                return false;
            }
            // The winner is told by the width of its letters alone; no text is read. This works
            // only because initTestCase has checked that the names differ enough in width.
            const int ink = inkWidth(shot, spots.winner());
            QStringList closest;
            for (const QString &name : Names) {
                if (std::abs(winnerWidth(name) - ink) < WidthTolerance) {
                    closest.append(name);
                }
            }
            // No match, or more than one, counts as not readable yet, and the next look starts
            // again with an empty list.
            found = closest.size() == 1 ? closest.first() : QString();
            return !found.isEmpty();
        },
        10000);
    return found;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the first three cases need that
// order: two rows from the names program, a third from the number program, then the check of all
// three. The last two cases each make a folder of their own and can stand alone.
class TestEndToEndRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void twoNameDrawsLeaveTheirWinners();
    void aNumberDrawLeavesItsNumber();
    void verifyPassesTheRecordAndCatchesATamperedOne();
    void aRecordThatCannotBeWrittenIsToldWhenTheProgramEnds();
    void aCrashWhileARowIsWrittenLeavesALineOfItsOwn();

private:
    // One folder for the first three cases, kept from initTestCase on, because the draws.csv in it
    // grows from case to case.
    std::optional<ProgramRun> m_run;
    // The winners as read off the screen, in the order of the draws. The verify case takes the
    // first one to find its row in the record.
    QStringList m_winners;
    QString m_number;
};

// Runs once before the cases and prepares the shared folder: both programs and a names file.
void TestEndToEndRecord::initTestCase()
{
    for (const QString &a : Names) {
        for (const QString &b : Names) {
            // More than twice the tolerance, because winnerOnShow accepts a name on either side of
            // the measured width. With a tolerance of 5, a measured 100 would match both 96 and
            // 104, which are only 8 apart; names more than 10 apart can never both match.
            QVERIFY2(a == b || std::abs(winnerWidth(a) - winnerWidth(b)) > 2 * WidthTolerance,
                     "the names must differ in width for the winner to be told apart");
        }
    }
    m_run.emplace(QStringLiteral("names"));
    // The number program goes beside the names program, so that both write to the same draws.csv.
    QVERIFY(QFile::copy(buildProgramFolder() + "/number", m_run->filePath("number")));
    // The file is closed when this function returns, which writes it out before the first case
    // starts the program.
    QFile file(m_run->filePath("names.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString &name : Names) {
        file.write(name.toUtf8() + "\r\n");
    }
}

void TestEndToEndRecord::twoNameDrawsLeaveTheirWinners()
{
    QVERIFY(m_run->start(m_run->filePath("names")));
    const WindowInfo window = m_run->waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    const MainWindowSpots spots(window.geometry);
    // A window of the right size may still be blank. The click on the draw button waits until the
    // patch is almost wholly dark blue, which shows that the window has been painted.
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    for (int draw = 1; draw <= 2; ++draw) {
        clickAt(spots.drawButton());
        const qint64 shown =
            watchTheDrawWindow(spots, QStringLiteral("record_names_draw%1").arg(draw));
        QVERIFY2(shown > 3500 && shown < 8000, qPrintable(QString::number(shown)));
        const QString winner = winnerOnShow(spots);
        QVERIFY2(!winner.isEmpty(), "no winner could be read off the screen");
        qInfo("draw %d: the screen shows %s", draw, qPrintable(winner));
        m_winners.append(winner);
        saveScreenshot(grabScreen(), QStringLiteral("record_names_winner%1").arg(draw));
        // Each row is in the record once its winner is on show, long before the program ends.
        QVERIFY(
            waitFor([&] { return recordRows(m_run->filePath("draws.csv")).size() == draw; }, 5000));
    }
    clickAt(spots.exitPicture());
    QVERIFY2(m_run->waitForExit(10000), "the program did not end");
    QVERIFY(m_run->endedWithStatusZero());

    const QList<record::DrawRow> rows = recordRows(m_run->filePath("draws.csv"));
    QCOMPARE(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(rows[i].program, QStringLiteral("names"));
        // Three entries in both rows: the first winner stays in the list for the second draw.
        QCOMPARE(rows[i].entries, QStringLiteral("3"));
        QCOMPARE(rows[i].result, m_winners[i]);
        // Positions in the record count from 1, while indexOf counts from 0: the second name has
        // index 1 and position 2.
        QCOMPARE(rows[i].position, QString::number(Names.indexOf(m_winners[i]) + 1));
    }
}

void TestEndToEndRecord::aNumberDrawLeavesItsNumber()
{
    QVERIFY(m_run->start(m_run->filePath("number")));
    const WindowInfo window = m_run->waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    // A maximum of 9 keeps the result to a single digit.
    const int number =
        drawNumberOnScreen(window, QStringLiteral("9"), QStringLiteral("record_number_result"));
    QVERIFY2(number >= 1 && number <= 9, qPrintable(QString::number(number)));
    m_number = QString::number(number);

    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(m_run->waitForExit(5000), "the program did not end when its window was closed");
    QVERIFY(m_run->endedWithStatusZero());

    const QList<record::DrawRow> rows = recordRows(m_run->filePath("draws.csv"));
    // The two rows of the names draws are still there, so the number program has added to the
    // record and not begun a new one.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2].program, QStringLiteral("number"));
    QCOMPARE(rows[2].maximumText, QStringLiteral("9"));
    QCOMPARE(rows[2].maximum, QStringLiteral("9"));
    QCOMPARE(rows[2].result, m_number);
}

void TestEndToEndRecord::verifyPassesTheRecordAndCatchesATamperedOne()
{
    const QString record = m_run->filePath("draws.csv");
    const QByteArray bytes = fileBytes(record);
    // The first three bytes are the UTF-8 byte order mark, followed directly by the column names.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFtime,program,entries,list_sha256,"));
    qInfo("the record:\n%s", bytes.constData());

    for (const QString &program : {QStringLiteral("names"), QStringLiteral("number")}) {
        // Starts at -1, so that a command that never sets it cannot pass for a success.
        int status = -1;
        const QString out =
            runCommand(m_run->filePath(program), {QStringLiteral("--verify")}, 20000, &status);
        qInfo("%s --verify:\n%s", qPrintable(program), qPrintable(out));
        // Either program checks every row of both.
        QCOMPARE(status, 0);
        QCOMPARE(out.count(QStringLiteral(": holds: the result follows from the seed")), 3);
        QVERIFY(
            out.contains(QStringLiteral("every draw in the record holds: 3 (names 2, number 1)")));
    }

    // One letter of the first winner changed in a copy of the record.
    const QString tampered = m_run->filePath("tampered.csv");
    QFile copy(tampered);
    QVERIFY(copy.open(QIODevice::WriteOnly));
    QByteArray changed = bytes;
    // The winner is the last field before the draw's number and the chain.
    const QByteArray winner = ("," + m_winners[0] + ",1,").toUtf8();
    // A field with a comma or quotes stands in quotes, with each quote inside it doubled, so the
    // third name is found only in this form. The other two names are found in the plain form
    // above.
    const QByteArray quotedWinner =
        (",\"" + QString(m_winners[0]).replace("\"", "\"\"") + "\",1,").toUtf8();
    const QByteArray found = changed.contains(winner) ? winner : quotedWinner;
    const qsizetype at = changed.indexOf(found);
    QVERIFY(at > 0);
    // Each of the three names holds exactly one of these letters, once, so a single letter changes
    // whichever name won. Each pair has the same length in UTF-8 and the quoting is untouched, so
    // the row still reads as a proper row and only the winner is wrong.
    changed.replace(at, found.size(),
                    QByteArray(found).replace("ع", "غ").replace("ف", "ق").replace("س", "ش"));
    copy.write(changed);
    // Closed before the command runs, so that --verify reads the whole copy.
    copy.close();
    int status = -1;
    const QString out = runCommand(m_run->filePath("names"), {QStringLiteral("--verify"), tampered},
                                   20000, &status);
    qInfo("names --verify tampered.csv:\n%s", qPrintable(out));
    QCOMPARE(status, 1);
    QVERIFY(out.contains(QStringLiteral("line 2: DOES NOT HOLD")));
}

void TestEndToEndRecord::aRecordThatCannotBeWrittenIsToldWhenTheProgramEnds()
{
    ProgramRun run(QStringLiteral("names"));
    QFile file(run.filePath("names.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Names.first().toUtf8() + "\r\n");
    file.close();
    // A folder where the record would go: no row can be written.
    QVERIFY(QDir(run.folder()).mkdir("draws.csv"));
    QVERIFY(run.start(run.filePath("names")));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    QVERIFY(!window.id.isEmpty());
    const MainWindowSpots spots(window.geometry);
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    clickAt(spots.drawButton());
    QVERIFY(watchTheDrawWindow(spots, QStringLiteral("record_failing_draw")) > 0);
    // The winner is on show, with nothing over it.
    QCOMPARE(winnerOnShow(spots), Names.first());
    // Gives a message that came up late the time to appear, so that the count of one window means
    // something.
    QTest::qWait(500);
    QCOMPARE(windowsOf(run.pid()).size(), 1);

    clickAt(spots.exitPicture());
    // The second window is the message, held back until the operator leaves.
    QVERIFY2(waitFor([&] { return windowsOf(run.pid()).size() == 2; }, 10000),
             "no message came up when the program ended");
    QTest::qWait(300);
    saveScreenshot(grabScreen(), QStringLiteral("record_failure_message"));
    pressKey(QStringLiteral("Return"));
    QVERIFY2(run.waitForExit(10000), "the program did not end after the message");
    // A record that could not be written is told in the message, not in the exit status.
    QVERIFY(run.endedWithStatusZero());
}

void TestEndToEndRecord::aCrashWhileARowIsWrittenLeavesALineOfItsOwn()
{
    ProgramRun run(QStringLiteral("names"));
    // One name of 20 MB: its row takes a moment to write, long enough for
    // the program to be killed in the middle of it.
    constexpr qint64 NameBytes = 20 * 1024 * 1024;
    {
        QFile file(run.filePath("names.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray piece(1024 * 1024, 'x');
        for (qint64 i = 0; i < NameBytes / piece.size(); ++i) {
            file.write(piece);
        }
        file.write("\r\n");
    }
    const QByteArray record = QFile::encodeName(run.filePath("draws.csv"));
    // Gives 0 while there is no file, so the first attempt can start without a record.
    const auto recordSize = [&record] {
        struct stat now = {};
        return ::stat(record.constData(), &now) == 0 ? qint64(now.st_size) : qint64(0);
    };
    bool killed = false;
    // The whole row may be written between two looks at the file, so the draw is tried up to three
    // times.
    for (int attempt = 0; attempt < 3 && !killed; ++attempt) {
        QVERIFY(run.start(run.filePath("names")));
        const WindowInfo window = run.waitForWindow(30000, screenSize());
        QVERIFY(!window.id.isEmpty());
        const MainWindowSpots spots(window.geometry);
        QVERIFY(
            waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
        // Taken anew on each attempt, because a row that was not caught stays in the record.
        const qint64 before = recordSize();
        clickAt(spots.drawButton());
        QElapsedTimer clock;
        // The loop looks at the size without pausing, as a pause could miss the moment of writing.
        clock.start();
        // Killed as soon as part of the row is in the file.
        while (clock.elapsed() < 30000) {
            const qint64 size = recordSize();
            // The row holds the name and other fields, so growth of less than the name's own
            // length means that the row is surely unfinished.
            if (size > before && size < before + NameBytes) {
                ::kill(pid_t(run.pid()), SIGKILL);
                killed = true;
                break;
            }
            // The name is already in the file, too late for a kill certain to tear the row.
            if (size >= before + NameBytes) {
                break;
            }
        }
        if (!killed) {
            // Ends this program in the ordinary way, so that the next attempt can start a fresh
            // one.
            clickAt(spots.exitPicture());
        }
        QVERIFY(run.waitForExit(10000));
    }
    QVERIFY2(killed, "the row was never caught while it was written");
    // Measured after the program has gone, when the file can no longer grow.
    const qint64 torn = recordSize();
    qInfo("killed with %lld bytes of the record written", torn);

    // The next draw, in a program started again.
    QVERIFY(run.start(run.filePath("names")));
    const WindowInfo window = run.waitForWindow(30000, screenSize());
    const MainWindowSpots spots(window.geometry);
    QVERIFY(waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.95; },
                    20000));
    clickAt(spots.drawButton());
    // Growth by more than the name's length shows that the new row's name is in; the half second
    // after it leaves time for the rest of the row.
    QVERIFY(waitFor([&] { return recordSize() > torn + NameBytes; }, 30000));
    QTest::qWait(500);
    clickAt(spots.exitPicture());
    QVERIFY(run.waitForExit(10000));

    int status = -1;
    const QString out =
        runCommand(run.filePath("names"), {QStringLiteral("--verify")}, 60000, &status);
    const QStringList lines = out.split(u'\n');
    QStringList english;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("line ")) || line.startsWith(QStringLiteral("the "))) {
            // Cut to 160 characters, so that a line carrying the 20 MB name could not flood the
            // log.
            english.append(line.left(160));
        }
    }
    qInfo("names --verify after the crash:\n%s", qPrintable(english.join(u'\n')));
    // The torn line alone makes the check fail, though the draw after it holds.
    QCOMPARE(status, 1);
    const int tornLine =
        1 + int(record::parseDrawRecord(fileBytes(run.filePath("draws.csv"))).rows.size() - 1);
    QVERIFY(out.contains(QStringLiteral("line %1: INCOMPLETE: the line is incomplete (the program "
                                        "stopped while writing it)")
                             .arg(tornLine)));
    // The new row has a line to itself and still verifies, so it was not joined to the torn end
    // before it.
    QVERIFY(out.contains(
        QStringLiteral("line %1: holds: the result follows from the seed").arg(tornLine + 1)));
}

END_TO_END_MAIN(TestEndToEndRecord)

#include "tst_e2e_record.moc"
