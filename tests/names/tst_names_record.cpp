// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/draw_window.h"
#include "names/main_window.h"
#include "names/names_file/names_file.h"
#include "names/names_file/names_load.h"
#include "names/sound/sound_engine.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_verify.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/fixed_seeds.h"
#include "toolkit/form_ref.h"
#include "toolkit/program_end.h"
#include "values/shown_name.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace testsupport;

namespace {

// Draws winners through a real main window and compares what it shows with the row written to the
// record beside the names file. A test fixes the winner in advance with seeds made for an index,
// or draws from an announced text, and RecordedWindow writes the names file, loads the window and
// fires its timers by hand. The record is then read back from disk, so a row counts only once it
// has been written. The window draws from the test's seed source for as long as it lives, so the
// source must be declared before the RecordedWindow.
const QStringList Names = {QStringLiteral("أحمد"), QStringLiteral("سارة"),
                           QStringLiteral("Omar, \"the\" first"), QStringLiteral("علي"),
                           QStringLiteral("فاطمة الزهراء")};

// A main window in a folder of its own with the record of its draws beside
// its names file, and the seeds the test hands it.
struct RecordedWindow
{
    // The order matters: the names file must be on disk before namesLoad is built on its path, and
    // namesLoad must exist before the window is handed a reference to it.
    explicit RecordedWindow(record::DrawSeedSource &seeds, const QStringList &names = Names)
    {
        QFile file(dir.filePath("names.txt"));
        if (file.open(QIODevice::WriteOnly)) {
            // Written in Windows-1256, the code page in which the names file is read back, so a
            // test name must be one that this code page can hold.
            file.write(windows1256Lines(names));
        }
        file.close();
        namesLoad.emplace(names::namesFilePath(dir.path()));
        form = std::make_unique<names::MainWindow>(
            names::MainWindowServices{dir.path(), dir.path(), random, launcher, messages, sound,
                                      *namesLoad, seeds, recorder, nullptr, nullptr});
        form->blinkTimer.setEnabled(false);
        form->load();
    }

    // A whole draw, its timers fired at once; returns the winner shown.
    QString draw()
    {
        form->drawButton.click();
        names::DrawWindow *window = toolkit::loadedForm<names::DrawWindow>();
        // A missing window comes back as a text that matches no test name, so the caller's
        // comparison fails with a readable message instead of a null pointer being followed.
        if (!window) {
            return QStringLiteral("no draw window");
        }
        window->armTimer.fire();
        window->closeTimer.fire();
        return form->winnerLabel.caption();
    }

    QByteArray recordBytes()
    {
        // Flushed first, so that a row still held by the recorder is not mistaken for a missing
        // one. A file that cannot be opened, as before the first row, reads as empty bytes.
        recorder.flush();
        QFile file(recorder.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<record::DrawRow> rows()
    {
        QList<record::DrawRow> found;
        for (const record::RecordLine &line : record::parseDrawRecord(recordBytes()).rows) {
            found.append(record::DrawRow::fromFields(line.fields));
        }
        return found;
    }

    // Members are built from top to bottom and destroyed in reverse: the folder comes first
    // because the recorder's path lies in it, and the window comes last so that it goes before the
    // services it was handed.
    QTemporaryDir dir;
    SequenceRandom random{{0.5}};
    RecordingLauncher launcher;
    RecordingMessages messages;
    names::SoundEngine sound;
    record::DrawRecorder recorder{record::drawRecordPath(dir.path())};
    std::optional<names::NamesLoad> namesLoad;
    std::unique_ptr<names::MainWindow> form;
};

} // namespace

class TestNamesRecord : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replaces the end sequence with one that does nothing, so that a program end reached
        // during a test does not end the test run.
        toolkit::setEndSequence([](int) {});
    }
    void eachDrawLeavesARowOfTheWinnerShown();
    void theRowWaitsUntilTheWinnerIsOnShow();
    void aPublicSeedGivesTheSameWinnersInTwoRuns();
    void anEmptyListLeavesNoRow();
    void aRecordThatCannotBeWrittenDisturbsNoDraw();
    void aNameWithHiddenMarksIsShownWithThemAndReported();
    void aSoftHyphenOrANulIsShownAndReportedAsAMark();
};

void TestNamesRecord::eachDrawLeavesARowOfTheWinnerShown()
{
    // The first seed picks index 3 of five names and the second index 5 of six, so the second
    // winner can only be the name added in between.
    FixedSeeds seeds({seedForIndex(5, 3), seedForIndex(6, 5)});
    RecordedWindow w(seeds);
    const QString first = w.draw();
    QCOMPARE(first, Names[3]);
    // A name typed between two draws is in the second draw's list.
    w.form->entryToggle.click();
    w.form->entryBox.setText(QStringLiteral("نور"));
    // 13 is the character code of Enter, which takes the typed name into the list.
    w.form->entryBoxKeyPressed(13);
    const QString second = w.draw();
    QCOMPARE(second, QStringLiteral("نور"));

    const QList<record::DrawRow> rows = w.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].result, first);
    QCOMPARE(rows[0].entries, QStringLiteral("5"));
    // Positions in the record count from one: index 3 is written as 4, and index 5 of the second
    // draw as 6.
    QCOMPARE(rows[0].position, QStringLiteral("4"));
    QCOMPARE(rows[0].seed, QString::fromLatin1(seedForIndex(5, 3).toHex()));
    QCOMPARE(rows[1].result, second);
    QCOMPARE(rows[1].entries, QStringLiteral("6"));
    QCOMPARE(rows[1].position, QStringLiteral("6"));
    // Both fields belong to draws from a public seed, so a draw from any other source leaves them
    // empty.
    QVERIFY(rows[1].publicSeed.isEmpty() && rows[1].sequence.isEmpty());
    QVERIFY(rows[0].listSha256 != rows[1].listSha256);

    const values::PackedTexts today = names::loadPackedNames(w.dir.filePath("names.txt"));
    const record::VerifyReport report = record::verifyDrawRecord(w.recordBytes(), "names", &today);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, 2);
    // The name added after the first draw does not count as a changed list, although the first row
    // was drawn from five names and the second from six.
    QCOMPARE(report.listChanged, 0);
    // The window is also given a random source, but the winners must come from the recorded seeds
    // alone, or the record could not be used to verify them.
    QCOMPARE(w.random.taken(), 0);
}

void TestNamesRecord::theRowWaitsUntilTheWinnerIsOnShow()
{
    FixedSeeds seeds;
    RecordedWindow w(seeds);
    w.form->drawButton.click();
    QVERIFY(toolkit::loadedForm<names::DrawWindow>());
    QVERIFY(!w.form->isVisible());
    // Reading the bytes flushes the recorder, so a row queued too early would show up here and not
    // just one already on disk.
    QCOMPARE(w.recordBytes(), QByteArray());
    toolkit::loadedForm<names::DrawWindow>()->armTimer.fire();
    toolkit::loadedForm<names::DrawWindow>()->closeTimer.fire();
    QVERIFY(w.form->isVisible());
    QCOMPARE(w.rows().size(), 1);
}

void TestNamesRecord::aPublicSeedGivesTheSameWinnersInTwoRuns()
{
    const QString announced = QStringLiteral("lottery 2026-12-18: 04 11 23 35 41 47");
    QList<QStringList> winners;
    QList<QList<record::DrawRow>> records;
    // Two runs share the announced text and the third adds a full stop, which shows that a single
    // character changes the seeds.
    for (const QString &text : {announced, announced, announced + u'.'}) {
        // A new source for each run starts its sequence at 1 again; one shared by the runs would
        // go on counting and give the second run other seeds.
        record::PublicSeedSource seeds(text);
        RecordedWindow w(seeds, Names + Names + Names);
        QStringList shown;
        for (int i = 0; i < 4; ++i) {
            shown.append(w.draw());
        }
        winners.append(shown);
        records.append(w.rows());
        // Without the names file beside it, nothing contradicts the record,
        // but the list is not checked.
        const record::VerifyReport report =
            record::verifyDrawRecord(w.recordBytes(), "names", nullptr);
        QVERIFY2(report.status() == record::RecordNotFullyChecked && report.failed == 0,
                 qPrintable(report.lines.join(u'\n')));
    }
    // The third run's winners are not compared: with five different names, each listed three
    // times, four draws could agree by chance about once in 625. Its seeds are compared below
    // instead.
    QCOMPARE(winners[1], winners[0]);
    QCOMPARE(records[0].size(), 4);
    // The seed binds the list as it stood, and the row says so by its width.
    values::PackedTexts list;
    for (const QString &name : Names + Names + Names) {
        list.append(name);
    }
    const QString fingerprint = record::listFingerprint(list, list.count());
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(records[1][i].seed, records[0][i].seed);
        QCOMPARE(records[0][i].publicSeed, announced);
        QCOMPARE(records[0][i].sequence, QString::number(i + 1));
        QCOMPARE(records[0][i].listSha256, fingerprint);
        QVERIFY(records[0][i].wide);
        // The seed is worked out again from the announced text, the draw's number and the list's
        // fingerprint, which is all that somebody checking the draw needs.
        QCOMPARE(records[0][i].seed,
                 QString::fromLatin1(
                     record::publicDrawSeed(announced, quint64(i + 1), fingerprint).toHex()));
        QVERIFY(records[2][i].seed != records[0][i].seed);
    }
}

void TestNamesRecord::anEmptyListLeavesNoRow()
{
    FixedSeeds seeds;
    RecordedWindow w(seeds, {});
    // The draw window still opens for an empty list, since draw() would otherwise return its own
    // text. No winner is shown and no seed is used up.
    QCOMPARE(w.draw(), QString());
    QCOMPARE(seeds.taken(), 0);
    QCOMPARE(w.recordBytes(), QByteArray());
}

void TestNamesRecord::aRecordThatCannotBeWrittenDisturbsNoDraw()
{
    FixedSeeds seeds({seedForIndex(5, 1)});
    RecordedWindow w(seeds);
    // A folder that has the record's name makes every attempt to open the record for writing fail.
    // Creating it here works only because the recorder makes no file before the first row.
    QVERIFY(QDir(w.dir.path()).mkdir("draws.csv"));
    QCOMPARE(w.draw(), Names[1]);
    // The single seed serves both draws, so the same name must win again after the first row could
    // not be written.
    QCOMPARE(w.draw(), Names[1]);
    // The failure is certain to be known only after a flush, because a draw does not wait for its
    // row to be written.
    w.recorder.flush();
    QVERIFY(w.recorder.hasFailed());
    // Nothing is shown over the winner; the operator is told when the program ends.
    QVERIFY(w.messages.prompts.isEmpty());
    QVERIFY(w.form->winnerLabel.isVisible());
}

void TestNamesRecord::aNameWithHiddenMarksIsShownWithThemAndReported()
{
    // A joiner inside one "علي", a right-to-left mark before "عمر": both kept
    // in the file's code page, and both invisible on a plain screen.
    const QString ali = QStringLiteral("علي");
    const QString joined = QString::fromUtf16(u"عل\u200Dي");
    const QString marked = QString::fromUtf16(u"\u200Fعمر");
    const QString mark(values::HiddenMarkShown);
    FixedSeeds seeds({seedForIndex(3, 1)});
    RecordedWindow w(seeds, {ali, joined, marked});

    // Told once at the start, with the two that look alike.
    QTRY_COMPARE(w.messages.prompts.size(), 1);
    QVERIFY(w.messages.prompts[0].contains(values::shownName(joined)));
    QVERIFY(w.messages.prompts[0].contains(values::shownName(ali)));
    // The third name has a mark too, but no other name in the list looks like it, so the prompt
    // leaves it out.
    QVERIFY(!w.messages.prompts[0].contains(values::shownName(marked)));
    // The list shows the marks; the names themselves are kept as they are.
    QCOMPARE(w.form->namesList.shownItem(1), values::shownName(joined));
    QCOMPARE(w.form->namesList.shownItem(2), values::shownName(marked));
    QCOMPARE(w.form->namesList.item(1), joined);

    // The label's caption keeps the name as it is in the file, while the text on screen has the
    // marks made visible. The record must hold the former, or the row would not match the list.
    QCOMPARE(w.draw(), joined);
    QCOMPARE(w.form->winnerLabel.label()->text(), values::shownName(joined));
    QCOMPARE(w.rows().value(0).result, joined);
    const values::PackedTexts today = names::loadPackedNames(w.dir.filePath("names.txt"));
    const record::VerifyReport report = record::verifyDrawRecord(w.recordBytes(), "names", &today);
    QVERIFY(report.holds());
    QVERIFY2(report.lines.join(u'\n').contains(values::shownName(joined)),
             qPrintable(report.lines.join(u'\n')));
    // Still one prompt: drawing a name that has a mark does not repeat the warning.
    QCOMPARE(w.messages.prompts.size(), 1);
}

void TestNamesRecord::aSoftHyphenOrANulIsShownAndReportedAsAMark()
{
    // Both held by the file's code page, and both drawn as nothing.
    const QString fatima = QStringLiteral("فاطمة");
    const QString softHyphen = QString::fromUtf16(u"فا\u00ADطمة");
    // The NUL is appended as a character because fromUtf16 without a length stops at the first
    // zero and would drop it.
    const QString withNul = fatima + QChar(u'\0');
    FixedSeeds seeds({seedForIndex(3, 1)});
    RecordedWindow w(seeds, {fatima, softHyphen, withNul});

    QTRY_COMPARE(w.messages.prompts.size(), 1);
    // All three look the same on a plain screen, so the prompt must name each of them, the
    // unmarked one included.
    for (const QString &name : {fatima, softHyphen, withNul}) {
        QVERIFY2(w.messages.prompts[0].contains(values::shownName(name)),
                 qPrintable(w.messages.prompts[0]));
    }
    const QString mark(values::HiddenMarkShown);
    QCOMPARE(w.form->namesList.shownItem(1), values::shownName(softHyphen));
    // Exactly one visible mark for one hidden character; a name without any, like the first, is
    // shown unchanged.
    QCOMPARE(w.form->namesList.shownItem(1).count(mark), 1);
    QCOMPARE(w.form->namesList.shownItem(2).count(mark), 1);
    QCOMPARE(w.form->namesList.shownItem(0), fatima);

    QCOMPARE(w.draw(), softHyphen);
    QCOMPARE(w.form->winnerLabel.label()->text(), values::shownName(softHyphen));
    QCOMPARE(w.rows().value(0).result, softHyphen);
}

DRAW_SOUND_TEST_MAIN(TestNamesRecord)
#include "tst_names_record.moc"
