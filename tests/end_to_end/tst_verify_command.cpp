// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The --verify mode of both built programs, as an auditor runs it: on a
// machine without a display, on good, tampered and malformed records.
#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "tests/support/chained_record.h"
#include "tests/support/crypto_library.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Runs the built programs with --verify, or with a --public-seed they must refuse, and judges them
// by exit status and printed text alone. Tests make a good record, spoil it where needed and write
// it to a temporary folder; run() copies the program beside it, starts it and returns an Outcome.
// An Outcome left at status -1 means the program did not end normally in time. Status 0 is
// expected where all draws hold, 1 where one fails or the record or report is unusable, and 2
// where something stays unchecked or the command line is refused.
struct Outcome
{
    int status = -1;
    QString out; // standard output, then standard error
    // Standard error alone, for tests that must tell it from the report; the same text ends out.
    QString errors;
};

// The program copied into the folder and run there with no display at all;
// prepare sets up anything more before the start.
Outcome run(const QTemporaryDir &dir, const QString &program, const QStringList &arguments,
            const std::function<void(QProcess &)> &prepare = {})
{
    const QString copy = dir.filePath(program);
    // A second run in the same folder uses the copy already there, as QFile::copy does not write
    // over a file.
    if (!QFile::exists(copy)) {
        QFile::copy(QStringLiteral(DRAW_PROGRAM_DIR "/") + program, copy);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // A platform set for the tests themselves, such as offscreen, would otherwise reach the
    // program and stand in for a display.
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    // Called after the environment is set, so prepare can read it back and change it, and before
    // the start, since a redirected output has no effect later.
    if (prepare) {
        prepare(process);
    }
    process.start(copy, arguments);
    // Covers a program that did not start, ran past 20 seconds or crashed. One still running is
    // killed when process goes out of scope.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    // Reading empties the channel, so the bytes are kept for use in both out and errors.
    const QByteArray errors = process.readAllStandardError();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + errors),
            QString::fromUtf8(errors)};
}

// Replaces what the file held. If it cannot be opened nothing is written, and the program's own
// report then shows it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// A names draw from the list and a number draw from 1 to 9, with public seeds.
QByteArray goodRecord(const QStringList &names)
{
    // Both draws take their seeds from this one source, the names draw first. The order matters:
    // the check expects each seed to follow from the public seed in its turn.
    record::PublicSeedSource seeds(QStringLiteral("announced"));
    const record::DrawSeed first = seeds.nextSeed();
    const quint64 k1 = record::decidingValue(first.bytes);
    // The index is used on names directly, so the list must not be empty.
    const auto index = qsizetype(record::winnerIndex(quint64(names.size()), k1));
    record::DrawRow namesRow = record::namesRow(QDateTime::currentDateTime(), first, k1,
                                                names.size(), index, names[index]);
    values::PackedTexts list;
    for (const QString &name : names) {
        list.append(name);
    }
    // Ties the row to this list: a names file with one name changed has another fingerprint, and
    // the row can then no longer be checked.
    namesRow.listSha256 = record::listFingerprint(list, names.size());
    const record::DrawSeed second = seeds.nextSeed();
    const quint64 k2 = record::decidingValue(second.bytes);
    const double n = record::numberFromDecidingValue(9, k2);
    const record::DrawRow numberRow =
        record::numberRow(QDateTime::currentDateTime(), second, k2, "9", 9, QString::number(n));
    return testsupport::chainedRecord({namesRow, numberRow});
}

const QStringList ThreeNames = {QStringLiteral("علي"), QStringLiteral("سارة"),
                                QStringLiteral("عمر")};

void eachProgram()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("names") << QStringLiteral("names");
    QTest::newRow("number") << QStringLiteral("number");
}

// A folder with a names file and a record of it that holds.
void writeGoodFolder(const QTemporaryDir &dir)
{
    // The same names in the same order as the record is made from; otherwise the names row would
    // count as a changed list.
    QByteArray namesFile;
    for (const QString &name : ThreeNames) {
        namesFile += name.toUtf8() + "\r\n";
    }
    write(dir.filePath("names.txt"), namesFile);
    write(record::drawRecordPath(dir.path()), goodRecord(ThreeNames));
}

} // namespace

// Each test has its own folder, so the order of the tests does not matter to their files. Only the
// memory figure of child processes adds up over the whole run.
class TestVerifyCommand : public QObject
{
    Q_OBJECT

private slots:
    void verifyTellsGoodFromBad_data();
    void verifyTellsGoodFromBad();
    void aPublicSeedWithoutItsTextIsRefused();
    void aPublicSeedThatCannotBeAnnouncedIsRefused();
    void aRecordOfAnySizeEndsInBoundedTimeAndMemory();
    void withoutTheCryptoLibraryTheCheckSaysSoAndEnds_data() { eachProgram(); }
    void withoutTheCryptoLibraryTheCheckSaysSoAndEnds();
    void aReportThatCannotBeWrittenEndsWithStatusOne_data() { eachProgram(); }
    void aReportThatCannotBeWrittenEndsWithStatusOne();
};

void TestVerifyCommand::verifyTellsGoodFromBad_data()
{
    // The record column picks how the test spoils the folder, and said is a piece of the report,
    // not all of it.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    // Either program checks every row of both, the names rows against the
    // names.txt beside the record.
    QTest::newRow("names, good") << "names"
                                 << "good" << 0
                                 << "every draw in the record holds: 2 (names 1, number 1)";
    QTest::newRow("number, good") << "number"
                                  << "good" << 0 << "line 2: holds";
    QTest::newRow("names, a winner changed") << "names"
                                             << "winner" << 1 << "line 2: DOES NOT HOLD";
    QTest::newRow("number, a seed digit changed")
        << "number"
        << "seed" << 1 << "line 3: DOES NOT HOLD: the seed does not follow from the public seed";
    QTest::newRow("names, malformed") << "names"
                                      << "malformed" << 1 << "line 3: MALFORMED";
    QTest::newRow("names, no record") << "names"
                                      << "missing" << 1 << "cannot read the record";
    QTest::newRow("names, a number row's seed changed")
        << "names"
        << "seed" << 1 << "line 3: DOES NOT HOLD: the seed does not follow from the public seed";
    // Status 2, not 1: with another list the names row is neither confirmed nor refuted.
    QTest::newRow("names, the list edited since") << "names"
                                                  << "edited" << 2 << "have changed since";
    QTest::newRow("number, the list edited since") << "number"
                                                   << "edited" << 2 << "have changed since";
    QTest::newRow("names, no names file beside it") << "names"
                                                    << "no names" << 2 << "NOT CHECKED";
    // The number program is held to this too, although the names file belongs to the other kind of
    // draw: each program checks the rows of both.
    QTest::newRow("number, no names file beside it")
        << "number"
        << "no names" << 2 << "line 2: NOT CHECKED: the result follows from the seed";
    QTest::newRow("names, only the other program's rows")
        << "names"
        << "numbers only" << 0 << "every draw in the record holds: 1 (names 0, number 1)";
    // Opening a FIFO to read waits until somebody writes to it, and nobody does here, so the
    // program has to look at the kind of file first.
    QTest::newRow("number, a FIFO") << "number"
                                    << "fifo" << 1 << "not a plain file";
    QTest::newRow("number, a folder") << "number"
                                      << "folder" << 1 << "not a plain file";
}

void TestVerifyCommand::verifyTellsGoodFromBad()
{
    QFETCH(QString, program);
    QFETCH(QString, record);
    QFETCH(int, status);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("علي"), QStringLiteral("سارة"),
                               QStringLiteral("عمر")};
    QByteArray namesFile;
    for (const QString &name : names) {
        // Only the names file gets the other name; the record is still made from the old list. The
        // count stays three, so the fingerprint has to show the change.
        namesFile +=
            (record == "edited" && name == names[1] ? QStringLiteral("سعاد") : name).toUtf8() +
            "\r\n";
    }
    write(dir.filePath("names.txt"), namesFile);
    QByteArray bytes = goodRecord(names);
    // A copy from before any change, used to find the lines in bytes. Each keeps its '\r' but not
    // its '\n'.
    const QList<QByteArray> lines = bytes.split('\n');
    if (record == "winner") {
        // Works whichever name won: the first replacement changes the yeh in علي, the second the
        // reh in سارة or عمر. A winner has only one of the two letters, so exactly one replacement
        // changes the row.
        bytes.replace(lines[1], QByteArray(lines[1]).replace("\xd9\x8a", "\xd9\x89"));
        bytes.replace(lines[1], QByteArray(lines[1]).replace("\xd8\xb1", "\xd8\xb2"));
    } else if (record == "seed") {
        QByteArray changed = lines[2];
        const QRegularExpressionMatch seed =
            QRegularExpression("[0-9a-f]{64}").match(QString::fromLatin1(changed));
        QVERIFY(seed.hasMatch());
        // Digit 40 of the seed, counted from 0, becomes another hex digit: '0' turns into '1' and
        // any other into '0'. The field keeps its length and form, so the row is wrong but not
        // malformed.
        const qsizetype at = seed.capturedStart() + 40;
        changed[at] = changed[at] == '0' ? '1' : '0';
        bytes.replace(lines[2], changed);
    } else if (record == "malformed") {
        bytes.insert(bytes.indexOf(lines[2]), "a \"quote\" in a field without quotes\r\n");
    } else if (record == "numbers only") {
        // The 1 is for the '\n' that split() took off; without it an empty line would stay behind.
        bytes.remove(bytes.indexOf(lines[1]), lines[1].size() + 1);
        // The number row, alone, chained to the header and numbered 1.
        record::DrawRow alone =
            record::DrawRow::fromFields(record::parseDrawRecord(bytes).rows[0].fields);
        // The row was the second draw of the old record, so its number is emptied before it is
        // chained again.
        alone.draw.clear();
        bytes = testsupport::chainedRecord({alone});
    } else if (record == "no names") {
        QFile::remove(dir.filePath("names.txt"));
    }
    const QString recordPath = record::drawRecordPath(dir.path());
    if (record == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(recordPath).constData(), 0644), 0);
    } else if (record == "folder") {
        // The name is the one drawRecordPath gives, so the folder stands where the record should
        // be.
        QVERIFY(QDir(dir.path()).mkdir("draws.csv"));
    } else if (record != "missing") {
        // The good, edited and "no names" cases come here with bytes unchanged; for "missing" no
        // file is made at all.
        write(recordPath, bytes);
    }
    const Outcome outcome = run(dir, program, {QStringLiteral("--verify")});
    // The text is checked before the status, so that a failure prints the whole report and not
    // just two numbers.
    QVERIFY2(outcome.out.contains(said), qPrintable(outcome.out));
    QCOMPARE(outcome.status, status);
    // Arabic first, then English.
    QVERIFY2(outcome.out.startsWith(QStringLiteral("السطر")) ||
                 outcome.out.startsWith(QStringLiteral("تعذّرت")) ||
                 outcome.out.startsWith(QStringLiteral("ليس")) ||
                 outcome.out.startsWith(QStringLiteral("لا شيء")),
             qPrintable(outcome.out));

    // The same with the record named on the command line, from another folder.
    if (record == "good") {
        // This folder holds only the program. An equal report therefore shows that the names file
        // is looked for beside the record named, not beside the program.
        QTemporaryDir elsewhere;
        const Outcome named = run(elsewhere, program,
                                  {QStringLiteral("--verify"), record::drawRecordPath(dir.path())});
        QCOMPARE(named.status, 0);
        QCOMPARE(named.out, outcome.out);
    }
}

void TestVerifyCommand::aPublicSeedWithoutItsTextIsRefused()
{
    QTemporaryDir dir;
    for (const QString &program : {QStringLiteral("names"), QStringLiteral("number")}) {
        // The option comes last, so there is no text to take. The next test covers a text that is
        // given but empty.
        const Outcome outcome = run(dir, program, {QStringLiteral("--public-seed")});
        QCOMPARE(outcome.status, 2);
        QVERIFY2(outcome.out.contains(QStringLiteral("--public-seed needs a text after it")),
                 qPrintable(outcome.out));
    }
}

void TestVerifyCommand::aPublicSeedThatCannotBeAnnouncedIsRefused()
{
    QTemporaryDir dir;
    for (const QString &program : {QStringLiteral("names"), QStringLiteral("number")}) {
        const Outcome empty = run(dir, program, {QStringLiteral("--public-seed=")});
        QCOMPARE(empty.status, 2);
        QVERIFY2(empty.out.contains(QStringLiteral("the public seed is empty")),
                 qPrintable(empty.out));
        // A line break inside the text is refused as well; here the status alone is checked.
        const Outcome lines = run(dir, program, {QStringLiteral("--public-seed"), "a\nb"});
        QCOMPARE(lines.status, 2);
        // Bytes that are not UTF-8, as a shell passes them.
        QProcess shell;
        // QProcess takes its arguments as QString, so a shell has to make the stray byte: \351 is
        // octal for 0xE9, which cannot end a UTF-8 text. The program's path is passed as $0 and
        // needs no quoting, and exec makes the exit code the program's own. The runs above have
        // already put the program there.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("exec \"$0\" --public-seed \"$(printf 'caf\\351')\""),
                     dir.filePath(program)});
        QVERIFY(shell.waitForFinished(20000));
        QCOMPARE(shell.exitCode(), 2);
        QVERIFY(QString::fromUtf8(shell.readAllStandardError())
                    .contains(QStringLiteral("the public seed is not UTF-8 text")));
    }
}

void TestVerifyCommand::aRecordOfAnySizeEndsInBoundedTimeAndMemory()
{
    QTemporaryDir dir;
    // /dev/zero has no end, so reading it until the end would run into the 20 seconds and give
    // status -1.
    const Outcome zero = run(dir, "names", {QStringLiteral("--verify"), "/dev/zero"});
    QCOMPARE(zero.status, 1);
    QVERIFY2(zero.out.contains(QStringLiteral("not a plain file")), qPrintable(zero.out));

    // 200 MB without a single line end.
    const QString zeros = dir.filePath("zeros.csv");
    QFile file(zeros);
    // Growing the file fills it with zero bytes without writing them from here, so this process
    // stays small.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(200 * 1024 * 1024));
    file.close();
    const Outcome big = run(dir, "names", {QStringLiteral("--verify"), zeros});
    QCOMPARE(big.status, 1);
    QVERIFY2(big.out.contains(QStringLiteral("line 1: MALFORMED")), qPrintable(big.out.left(500)));

    // A row whose winner is 40 MB long, as a list of very long names gives,
    // written in pieces: the check's process starts as a copy of this one,
    // which must stay small for the check's own memory to show.
    const QString longRow = dir.filePath("long.csv");
    {
        // The block closes the file before the check reads it. This seed comes from the system, so
        // the row has no public seed to follow from.
        const record::DrawSeed seed = record::SystemSeedSource().nextSeed();
        const quint64 k = record::decidingValue(seed.bytes);
        QFile out(longRow);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(record::recordStart());
        // The row is put together by hand, field by field. The 64 letters have the length of a
        // list fingerprint but belong to no list, and there is no names file in the folder either.
        out.write(record::recordTime(QDateTime::currentDateTime()).toLatin1() + ",names,1," +
                  QByteArray(64, 'a') + ",,,,," + seed.bytes.toHex() + "," + QByteArray::number(k) +
                  ",1,");
        const QByteArray piece(64 * 1024, 'x');
        // 640 pieces of 64 KiB make 40 MiB.
        for (int i = 0; i < 640; ++i) {
            out.write(piece);
        }
        // The first row carries the SHA-256 of the header line, so the chain holds and the row is
        // let down only by its unknown list.
        out.write(",1," +
                  QCryptographicHash::hash(record::recordHeaderLine(), QCryptographicHash::Sha256)
                      .toHex() +
                  "\r\n");
    }
    const Outcome read = run(dir, "names", {QStringLiteral("--verify"), longRow});
    QCOMPARE(read.status, 2);
    QVERIFY2(read.out.contains(QStringLiteral("line 2: NOT CHECKED: the result follows")),
             qPrintable(read.out.left(500)));
#if defined(__SANITIZE_ADDRESS__)
    // Only the memory limit is skipped; the statuses and texts above have been checked by then.
    QSKIP("the sanitizer's own memory hides the program's");
#endif
    // Neither the long line nor the long field is held whole.
    struct rusage children = {};
    // Gives the peak of the largest child waited for so far, over all tests in this process and
    // not just the two runs above.
    QCOMPARE(::getrusage(RUSAGE_CHILDREN, &children), 0);
    // Linux counts ru_maxrss in KiB, so the limit is 64 MiB. The 200 MiB line held whole would
    // pass it, and so would the 40 MiB field as UTF-16, at 80 MiB.
    QVERIFY2(children.ru_maxrss < 64 * 1024, qPrintable(QString::number(children.ru_maxrss)));
}

void TestVerifyCommand::withoutTheCryptoLibraryTheCheckSaysSoAndEnds()
{
    QFETCH(QString, program);
    QTemporaryDir dir;
    writeGoodFolder(dir);
    // Starts from the environment that run() has already set, so the display variables stay
    // removed.
    const Outcome outcome = run(dir, program, {QStringLiteral("--verify")}, [](QProcess &process) {
        process.setProcessEnvironment(
            testsupport::withoutTheCryptoLibrary(process.processEnvironment()));
    });
    QCOMPARE(outcome.status, 1);
    // Said on standard error, in the words of the program's start without
    // it, before anything of the record is told.
    const QRegularExpression said(QStringLiteral("^") + program +
                                  QStringLiteral(": SHA-256 is not to be had: the system's crypto "
                                                 "library \\(libcrypto\\.so\\.[0-9.]+\\) "
                                                 "cannot be loaded\n$"));
    QVERIFY2(said.match(outcome.errors).hasMatch(), qPrintable(outcome.errors));
    // out is standard output followed by standard error, so the two being equal means that nothing
    // was written to standard output.
    QCOMPARE(outcome.out, outcome.errors);
}

void TestVerifyCommand::aReportThatCannotBeWrittenEndsWithStatusOne()
{
    QFETCH(QString, program);
    QTemporaryDir dir;
    writeGoodFolder(dir);
    // The record holds (status 0) for a report that is read.
    QCOMPARE(run(dir, program, {QStringLiteral("--verify")}).status, 0);
    const Outcome full = run(dir, program, {QStringLiteral("--verify")}, [](QProcess &process) {
        // /dev/full can be opened, but each write to it fails as on a full disk, so the program
        // learns of it only when it writes out its report.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    });
    QCOMPARE(full.status, 1);
    // Exactly one line, led by the program's name, and on standard error, as standard output is
    // what failed.
    QVERIFY2(full.errors.count(u'\n') == 1 && full.errors.endsWith(u'\n') &&
                 full.errors.startsWith(program + QStringLiteral(": ")) &&
                 full.errors.contains(QStringLiteral("the report could not be written whole")),
             qPrintable(full.errors));
}

// Runs without a GUI application, so the tests themselves need no display either.
QTEST_GUILESS_MAIN(TestVerifyCommand)
#include "tst_verify_command.moc"
