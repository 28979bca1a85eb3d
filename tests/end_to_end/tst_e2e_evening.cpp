// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// An evening of prizes as an organiser holds it: the real program, started
// with --evening in a folder of its own on the real display, driven by mouse
// clicks and keystrokes at the places the accessibility bus gives, and read
// there as a screen reader reads it. Seven names: three draws of one winner,
// a restart, a draw of three for a prize, the last of them absent, one more
// draw; seven different winners, and an eighth draw that starts nothing. The
// record then holds for --verify, and fails it once an "out" field is edited
// or a winner is changed to an earlier one.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/main_window_spots.h"
#include "tests/end_to_end/screen_reader_client.h"
#include "tests/end_to_end/shown_results.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <optional>

using namespace end_to_end;

namespace {

const QStringList Names = {QStringLiteral("علي"),      QStringLiteral("فاطمة الزهراء"),
                           QStringLiteral("سارة"),     QStringLiteral("عمر"),
                           QStringLiteral("ليلى"),     QStringLiteral("يوسف"),
                           QStringLiteral("نور الهدى")};
const QString Prize = QStringLiteral("دراجة");

const QString PushButton = QStringLiteral("push button");
const QString Text = QStringLiteral("text");
const QString DrawButton = QStringLiteral("خلط الأسماء");
const QString ExitPicture = QStringLiteral("خروج");
const QString CountBox = QStringLiteral("عدد الفائزين");
const QString PrizeBox = QStringLiteral("الجائزة");
const QString AbsentButton = QStringLiteral("غائب");
const QString Yes = QStringLiteral("نعم");
// The line above the winners as readers are told it: without the dots that
// follow it on the screen.
const QString WinnerLine = QStringLiteral("مبروك للفائز");
const QString WinnersSoFar = QStringLiteral("الفائزون في هذه الأمسية");
const QString NamesList = QStringLiteral("قائمة الأسماء");
const QString OutMark = QStringLiteral("، خارج السحب");
const QString NoNameLeft =
    QStringLiteral("لم يبقَ في السحب أي اسم: فاز في هذه الأمسية كل من في القائمة، فلا يبدأ "
                   "السحب. أضف أسماء، أو ابدأ أمسية جديدة.");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The record's lines, without the header.
QList<QByteArray> recordLines(const QString &path)
{
    QList<QByteArray> lines = fileBytes(path).split('\n');
    if (!lines.isEmpty()) {
        lines.removeFirst();
    }
    lines.removeIf([](const QByteArray &line) { return line.trimmed().isEmpty(); });
    return lines;
}

} // namespace

class TestEndToEndEvening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void threeDrawsOfOneWinnerLeaveTheDraw();
    void aRestartGoesOnWithTheSameEvening();
    void aDrawOfThreeStandsUnderItsPrize();
    void anAbsentWinnerAndTheNextDraw();
    void theEighthDrawStartsNothingAndSaysWhy();
    void verifyHoldsAndCatchesAnEditedOutOrARepeatedWinner();

private:
    void start();
    void end();
    // One draw through a click on the draw button: the draw window, then the
    // winners the screen shows, as the bus reads them.
    QStringList draw(const QString &screenshot);
    QStringList winnersSoFar() const;
    void askFor(const QString &count, const QString &prize);

    std::optional<ArabicKeyboard> m_keyboard;
    std::optional<ProgramRun> m_run;
    QRect m_window;
    QStringList m_shown;
};

void TestEndToEndEvening::initTestCase()
{
    m_keyboard.emplace();
    m_run.emplace(QStringLiteral("names"));
    QVERIFY2(QFile::exists(m_run->filePath("names")), "the build has no names program");
    QByteArray names;
    for (const QString &name : Names) {
        names += name.toUtf8() + "\r\n";
    }
    QVERIFY(writeFile(m_run->filePath("names.txt"), names));
}

void TestEndToEndEvening::cleanupTestCase()
{
    m_run.reset();
    m_keyboard.reset();
}

void TestEndToEndEvening::start()
{
    useAccessibilityBus(m_run->process());
    QVERIFY(m_run->start(m_run->filePath("names"), {QStringLiteral("--evening")}));
    const WindowInfo window = m_run->waitForWindow(30000, screenSize());
    QVERIFY2(!window.id.isEmpty(), "the main window did not come up filling the screen");
    m_window = window.geometry;
    const MainWindowSpots spots(m_window);
    QVERIFY(waitFor(
        [&] { return shareOfColour(grabScreen(), spots.openPatchInAnEvening(), DarkBlue) > 0.95; },
        20000));
    QVERIFY2(controlHeard(m_run->pid(), Text, CountBox).found, "no count box on the bus");
}

void TestEndToEndEvening::end()
{
    clickAt(controlCentre(m_run->pid(), PushButton, ExitPicture));
    QVERIFY2(m_run->waitForExit(10000), "the exit picture did not end the program");
    QVERIFY(m_run->endedWithStatusZero());
}

QStringList TestEndToEndEvening::draw(const QString &screenshot)
{
    const qint64 pid = m_run->pid();
    const MainWindowSpots spots(m_window);
    const QString before = controlHeard(pid, QStringLiteral("notification"), WinnerLine, true).name;
    clickAt(controlCentre(pid, PushButton, DrawButton));
    if (!waitFor(
            [&] {
                return shareOfColour(grabScreen(), spots.openPatchInAnEvening(), LightGreen) > 0.9;
            },
            10000)) {
        qWarning("no draw window");
        return {};
    }
    if (!waitFor(
            [&] {
                return shareOfColour(grabScreen(), spots.openPatchInAnEvening(), DarkBlue) > 0.9;
            },
            15000)) {
        qWarning("the main window did not come back after the draw");
        return {};
    }
    HeardControl winner;
    waitFor(
        [&] {
            winner = controlHeard(pid, QStringLiteral("notification"), WinnerLine, true);
            return winner.showing && !winner.name.trimmed().isEmpty() && winner.name != before;
        },
        10000);
    // On the screen, not only on the bus: the winners' white label is in sight.
    const QRect label = controlOnScreen(pid, QStringLiteral("notification"), WinnerLine, true);
    if (shareOfColour(grabScreen(), label.adjusted(4, 4, -4, -4), White) < 0.3) {
        qWarning("the winners' label is not on the screen");
        return {};
    }
    saveScreenshot(grabScreen(), screenshot);
    return winner.name.split(u'\n');
}

QStringList TestEndToEndEvening::winnersSoFar() const
{
    const HeardControl list = controlHeard(m_run->pid(), QStringLiteral("label"), WinnersSoFar);
    return list.found ? list.description.split(u'\n') : QStringList();
}

void TestEndToEndEvening::askFor(const QString &count, const QString &prize)
{
    const qint64 pid = m_run->pid();
    clickAt(controlCentre(pid, Text, CountBox));
    pressKey(QStringLiteral("ctrl+a"));
    typeText(count);
    clickAt(controlCentre(pid, Text, PrizeBox));
    pressKey(QStringLiteral("ctrl+a"));
    pressKey(QStringLiteral("BackSpace"));
    if (!prize.isEmpty()) {
        typeText(prize);
    }
}

void TestEndToEndEvening::threeDrawsOfOneWinnerLeaveTheDraw()
{
    start();
    QVERIFY(winnersSoFar() == QStringList{QStringLiteral("لا أحد بعد")});
    for (int i = 1; i <= 3; ++i) {
        const QStringList winners = draw(QStringLiteral("evening_draw%1").arg(i));
        QCOMPARE(winners.size(), 1);
        QVERIFY2(Names.contains(winners[0]), qPrintable(winners[0]));
        QVERIFY2(!m_shown.contains(winners[0]), qPrintable(winners[0]));
        m_shown.append(winners[0]);
        qInfo("draw %d: the screen shows %s", i, qPrintable(winners[0]));
        QStringList listed;
        for (int j = 0; j < m_shown.size(); ++j) {
            listed.append(QStringLiteral("%1. %2").arg(j + 1).arg(m_shown[j]));
        }
        QCOMPARE(winnersSoFar(), listed);
    }
    end();
}

void TestEndToEndEvening::aRestartGoesOnWithTheSameEvening()
{
    start();
    QCOMPARE(winnersSoFar().size(), 3);
    // The list marks the winners out, for those who listen too.
    const QStringList items = controlHeard(m_run->pid(), QStringLiteral("list"), NamesList).items;
    QCOMPARE(items.size(), Names.size());
    for (int i = 0; i < Names.size(); ++i) {
        QCOMPARE(items[i], m_shown.contains(Names[i]) ? Names[i] + OutMark : Names[i]);
    }
    saveScreenshot(grabScreen(), QStringLiteral("evening_restart"));
}

void TestEndToEndEvening::aDrawOfThreeStandsUnderItsPrize()
{
    askFor(QStringLiteral("3"), Prize);
    const QStringList winners = draw(QStringLiteral("evening_draw_of_three"));
    QCOMPARE(winners.size(), 3);
    for (const QString &winner : winners) {
        QVERIFY2(Names.contains(winner) && !m_shown.contains(winner), qPrintable(winner));
        m_shown.append(winner);
    }
    QCOMPARE(QSet<QString>(m_shown.cbegin(), m_shown.cend()).size(), 6);
    const QStringList listed = winnersSoFar();
    QCOMPARE(listed.size(), 7);
    QCOMPARE(listed[3], Prize + u':');
    QCOMPARE(listed[6], QStringLiteral("6. ") + winners[2]);
    QVERIFY2(
        !controlOnScreen(m_run->pid(), QStringLiteral("label"), QStringLiteral("الجائزة: ") + Prize)
             .isEmpty(),
        "the prize is not on the screen");
}

void TestEndToEndEvening::anAbsentWinnerAndTheNextDraw()
{
    const qint64 pid = m_run->pid();
    clickAt(controlCentre(pid, PushButton, AbsentButton));
    // The question asks first; "نعم" marks the last winner absent.
    const QPoint yes = controlCentre(pid, PushButton, Yes);
    QVERIFY2(!yes.isNull(), "no question");
    saveScreenshot(grabScreen(), QStringLiteral("evening_absent_question"));
    clickAt(yes);
    QVERIFY(waitFor([&] { return winnersSoFar().value(6).endsWith(QStringLiteral(" (غائب)")); },
                    10000));
    QVERIFY(waitFor(
        [&] { return recordLines(m_run->filePath("draws.csv")).last().contains(",absent,"); },
        5000));

    askFor(QStringLiteral("1"), {});
    const QStringList winners = draw(QStringLiteral("evening_draw7"));
    QCOMPARE(winners.size(), 1);
    QVERIFY2(Names.contains(winners[0]) && !m_shown.contains(winners[0]), qPrintable(winners[0]));
    m_shown.append(winners[0]);
    QCOMPARE(QSet<QString>(m_shown.cbegin(), m_shown.cend()).size(), 7);
    QCOMPARE(winnersSoFar().last(), QStringLiteral("7. ") + winners[0]);
}

void TestEndToEndEvening::theEighthDrawStartsNothingAndSaysWhy()
{
    const qint64 pid = m_run->pid();
    const QString record = m_run->filePath("draws.csv");
    QVERIFY(waitFor([&] { return recordLines(record).size() == 9; }, 5000));
    clickAt(controlCentre(pid, PushButton, DrawButton));
    QVERIFY2(!controlOnScreen(pid, QStringLiteral("label"), NoNameLeft).isEmpty(),
             "no message that nobody is left");
    const MainWindowSpots spots(m_window);
    QVERIFY(shareOfColour(grabScreen(), spots.openPatchInAnEvening(), LightGreen) < 0.1);
    saveScreenshot(grabScreen(), QStringLiteral("evening_nobody_left"));
    pressKey(QStringLiteral("Return"));
    QVERIFY(
        waitFor([&] { return controlOnScreen(pid, QStringLiteral("label"), NoNameLeft).isEmpty(); },
                10000));
    QCOMPARE(recordLines(record).size(), 9);
    end();
}

void TestEndToEndEvening::verifyHoldsAndCatchesAnEditedOutOrARepeatedWinner()
{
    const QString record = m_run->filePath("draws.csv");
    const QList<QByteArray> lines = recordLines(record);
    qInfo("the record:\n%s", fileBytes(record).constData());
    // An opening row, seven winners and an absent one.
    QCOMPARE(lines.size(), 9);
    int status = -1;
    const QString out =
        runCommand(m_run->filePath("names"), {QStringLiteral("--verify")}, 20000, &status);
    qInfo("names --verify:\n%s", qPrintable(out));
    QCOMPARE(status, 0);
    // The evening's result ends the report: the seven, in order.
    qsizetype at = out.indexOf(QStringLiteral("the result of evening"));
    QVERIFY(at > 0);
    for (const QString &winner : std::as_const(m_shown)) {
        at = out.indexOf(winner, at);
        QVERIFY2(at > 0, qPrintable(winner));
    }

    // The last row, the seventh winner's: no later row chains to it, so
    // only the evening's own check can find what is changed in it.
    const QByteArray last = lines.last();
    const QRegularExpression tail(QStringLiteral(",(\\d+),([0-9 ]*),([^,]*),(\\d+)\\r$"));
    const QRegularExpressionMatch fields = tail.match(QString::fromUtf8(last));
    QVERIFY2(fields.hasMatch(), last.constData());
    QVERIFY2(fields.captured(2).count(u' ') == 5, qPrintable(fields.captured(2)));
    QString edited = QString::fromUtf8(last);
    edited.replace(fields.capturedStart(2), fields.capturedLength(2),
                   fields.captured(2).section(u' ', 1));

    // The seventh winner changed to the first one, where the list has it.
    const QString first = m_shown.first();
    const QString seventh = m_shown.last();
    QString repeated = QString::fromUtf8(last);
    repeated.replace(QStringLiteral(",%1,%2,").arg(Names.indexOf(seventh) + 1).arg(seventh),
                     QStringLiteral(",%1,%2,").arg(Names.indexOf(first) + 1).arg(first));
    QVERIFY(repeated != QString::fromUtf8(last));

    const QByteArray bytes = fileBytes(record);
    for (const auto &[name, line] : {std::pair{QStringLiteral("edited_out.csv"), edited},
                                     std::pair{QStringLiteral("repeated_winner.csv"), repeated}}) {
        QByteArray changed = bytes;
        changed.replace(last, line.toUtf8());
        QVERIFY(writeFile(m_run->filePath(name), changed));
        int changedStatus = -1;
        const QString report =
            runCommand(m_run->filePath("names"),
                       {QStringLiteral("--verify"), m_run->filePath(name)}, 20000, &changedStatus);
        qInfo("names --verify %s:\n%s", qPrintable(name), qPrintable(report));
        QCOMPARE(changedStatus, 1);
        QVERIFY(report.contains(QStringLiteral("line 10: DOES NOT HOLD")));
    }
}

END_TO_END_MAIN_ON_THE_BUS(TestEndToEndEvening)

#include "tst_e2e_evening.moc"
