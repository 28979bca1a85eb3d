// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The README's worked example of an evening: the record in it is the one
// the program's own code writes for that evening, its hand check, run as
// printed with bash, gives the numbers it prints, and --verify ends with the
// result table it shows.
#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/evening.h"
#include "record/record_append.h"

#include "tests/support/listed_draws.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace record;

namespace {

using testsupport::packed;

const QString PublicText = QStringLiteral("Evening 2026-12-19");
const QStringList ExampleNames = {
    QStringLiteral("علي"),  QStringLiteral("فاطمة الزهراء"), QString(),
    QStringLiteral("سارة"), QStringLiteral("يوسف"),          QStringLiteral("علي"),
    QStringLiteral("نور")};

// The example evening, written by the record's own writer: an evening opens
// with a draw of one winner for a bicycle, then a draw of two for a book,
// and the second of them is not in the hall.
QByteArray exampleRecord()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    RecordAppender appender(path);
    PublicSeedSource seeds(PublicText);
    const values::PackedTexts names = packed(ExampleNames);
    Evening evening;
    const auto draw = [&](int howMany, const QString &prize, QStringList times) {
        // The seed binds the list, as the names window takes it.
        const EveningPick pick =
            pickEveningWinners(names, names.count(), evening,
                               seeds.nextNamesSeed(names, names.count()), howMany, prize, {});
        QList<DrawRow> rows = pick.rows;
        if (evening.id() == 0) {
            rows.prepend(eveningOpeningRow({}));
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows[i].time = times.at(i);
        }
        QVERIFY(appender.append(rows));
        evening.setId(rows.first().evening.toULongLong());
        for (const EveningWinner &winner : pick.winners) {
            evening.add(winner);
        }
        evening.numberLastDraw(rows.last().draw.toULongLong());
    };
    draw(1, QStringLiteral("دراجة"),
         {QStringLiteral("2026-12-19T19:00:04.120+03:00"),
          QStringLiteral("2026-12-19T19:00:04.120+03:00")});
    draw(2, QStringLiteral("كتاب"),
         {QStringLiteral("2026-12-19T19:06:31.842+03:00"),
          QStringLiteral("2026-12-19T19:06:31.842+03:00")});
    QList<DrawRow> absent{absentRow({}, evening.id(), evening.winners().last())};
    absent.first().time = QStringLiteral("2026-12-19T19:07:10.305+03:00");
    evening.markAbsent();
    [&] { QVERIFY(appender.append(absent)); }();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readme()
{
    QFile file(QStringLiteral(DRAW_SOURCE_DIR "/README.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The part of the README from the heading to the next heading of its level
// or above.
QStringList section(const QString &heading)
{
    const QStringList lines = readme().split(u'\n');
    const qsizetype start = lines.indexOf(heading);
    if (start < 0) {
        return {};
    }
    const qsizetype level = heading.indexOf(u' ');
    qsizetype end = start + 1;
    while (end < lines.size()) {
        const QString &line = lines.at(end);
        const qsizetype hashes = line.indexOf(QRegularExpression(QStringLiteral("[^#]")));
        if (line.startsWith(u'#') && hashes <= level && line.at(hashes) == u' ') {
            break;
        }
        ++end;
    }
    return lines.mid(start, end - start);
}

// A block of the section indented as code that starts with the line given.
QStringList blockStartingWith(const QStringList &lines, const QString &first)
{
    QStringList block;
    for (const QString &line : lines) {
        if (block.isEmpty() && line.trimmed() != first) {
            continue;
        }
        if (!line.startsWith(QStringLiteral("    "))) {
            break;
        }
        block << line.trimmed();
    }
    return block;
}

struct Command
{
    QString line;
    QStringList printed;
};

// Every `$ ` line of the section's code blocks, with the lines printed
// under it.
QList<Command> commandsOf(const QStringList &lines)
{
    QList<Command> commands;
    bool inCommand = false;
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (text.startsWith(QStringLiteral("$ ")) && line.startsWith(QStringLiteral("    "))) {
            commands.append({text.mid(2), {}});
            inCommand = true;
        } else if (inCommand && line.startsWith(QStringLiteral("    ")) && !text.isEmpty()) {
            commands.last().printed << text;
        } else {
            inCommand = false;
        }
    }
    return commands;
}

const QString HandCheck = QStringLiteral("#### Still checkable by hand");

} // namespace

class TestEveningReadme : public QObject
{
    Q_OBJECT

private slots:
    void theRecordIsTheOneTheProgramWrites();
    void theHandCheckGivesItsNumbers();
    void verifyEndsWithTheTableShown();
};

void TestEveningReadme::theRecordIsTheOneTheProgramWrites()
{
    const QByteArray written = exampleRecord();
    const QStringList lines = QString::fromUtf8(written.mid(3)).split(QStringLiteral("\r\n"));
    QVERIFY(lines.size() > 2);
    const QStringList shown = blockStartingWith(section(HandCheck), lines.first());
    QCOMPARE(shown, lines.mid(0, lines.size() - 1));
}

void TestEveningReadme::theHandCheckGivesItsNumbers()
{
    const QList<Command> commands = commandsOf(section(HandCheck));
    QVERIFY(commands.size() >= 6);
    QTemporaryDir dir;
    for (const Command &command : commands) {
        QProcess bash;
        bash.setWorkingDirectory(dir.path());
        bash.start(QStringLiteral("/usr/bin/bash"), {QStringLiteral("-c"), command.line});
        QVERIFY2(bash.waitForFinished(10000), qPrintable(command.line));
        QCOMPARE(bash.exitStatus(), QProcess::NormalExit);
        QVERIFY2(bash.exitCode() == 0, qPrintable(command.line));
        QStringList printed = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n');
        if (printed.last().isEmpty()) {
            printed.removeLast();
        }
        for (QString &line : printed) {
            line = line.trimmed();
        }
        QCOMPARE(printed, command.printed);
    }
    // The names file the commands made is the example's list.
    QFile names(QDir(dir.path()).filePath(QStringLiteral("names.txt")));
    QVERIFY(names.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(names.readAll()), ExampleNames.join(u'\n') + u'\n');
}

void TestEveningReadme::verifyEndsWithTheTableShown()
{
    const values::PackedTexts names = packed(ExampleNames);
    const VerifyReport report = verifyDrawRecord(exampleRecord(), QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    const QString title = QStringLiteral("نتيجة الأمسية 1: 3 فائزًا");
    const qsizetype at = report.lines.indexOf(title);
    QVERIFY(at > 0);
    // The isolates around the texts do not show in the README.
    QStringList table = report.lines.mid(at);
    for (QString &line : table) {
        line.remove(QChar(0x2066))
            .remove(QChar(0x2067))
            .remove(QChar(0x2068))
            .remove(QChar(0x2069));
        line = line.trimmed();
    }
    QCOMPARE(blockStartingWith(section(HandCheck), title), table);
}

QTEST_GUILESS_MAIN(TestEveningReadme)
#include "tst_evening_readme.moc"
