// The --verify mode of both built programs, as an auditor runs it: on a
// machine without a display, on good, tampered and malformed records.
#include "record/draw_record.h"
#include "record/draw_seed.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome
{
    int status = -1;
    QString out;
};

// The program copied into the folder and run there with no display at all.
Outcome run(const QTemporaryDir &dir, const QString &program, const QStringList &arguments)
{
    const QString copy = dir.filePath(program);
    if (!QFile::exists(copy)) {
        QFile::copy(QStringLiteral(DRAW_PROGRAM_DIR "/") + program, copy);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(copy, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        return {};
    }
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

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
    record::PublicSeedSource seeds(QStringLiteral("announced"));
    const record::DrawSeed first = seeds.nextSeed();
    const quint64 k1 = record::decidingValue(first.bytes);
    const auto index = qsizetype(record::winnerIndex(quint64(names.size()), k1));
    record::DrawRow namesRow = record::namesRow(QDateTime::currentDateTime(), first, k1,
                                                names.size(), index, names[index]);
    values::PackedTexts list;
    for (const QString &name : names) {
        list.append(name);
    }
    namesRow.listSha256 = record::listFingerprint(list, names.size());
    const record::DrawSeed second = seeds.nextSeed();
    const quint64 k2 = record::decidingValue(second.bytes);
    const double n = record::numberFromDecidingValue(9, k2);
    const record::DrawRow numberRow =
        record::numberRow(QDateTime::currentDateTime(), second, k2, "9", 9, QString::number(n));
    return record::recordStart() + record::csvLine(namesRow.fields()) +
           record::csvLine(numberRow.fields());
}

} // namespace

class TestVerifyCommand : public QObject
{
    Q_OBJECT

private slots:
    void verifyTellsGoodFromBad_data();
    void verifyTellsGoodFromBad();
    void aPublicSeedWithoutItsTextIsRefused();
};

void TestVerifyCommand::verifyTellsGoodFromBad_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("names, good") << "names"
                                 << "good" << 0 << "every names draw in the record holds";
    QTest::newRow("number, good") << "number"
                                  << "good" << 0 << "line 3: holds";
    QTest::newRow("names, a winner changed") << "names"
                                             << "winner" << 1 << "line 2: DOES NOT HOLD";
    QTest::newRow("number, a seed digit changed")
        << "number"
        << "seed" << 1 << "line 3: DOES NOT HOLD: the seed does not follow from the public seed";
    QTest::newRow("names, malformed") << "names"
                                      << "malformed" << 1 << "line 3: MALFORMED";
    QTest::newRow("names, no record") << "names"
                                      << "missing" << 1 << "cannot read the record";
    QTest::newRow("names, the list edited since") << "names"
                                                  << "edited" << 0 << "have changed since";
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
        namesFile +=
            (record == "edited" && name == names[1] ? QStringLiteral("سعاد") : name).toUtf8() +
            "\r\n";
    }
    write(dir.filePath("names.txt"), namesFile);
    QByteArray bytes = goodRecord(names);
    const QList<QByteArray> lines = bytes.split('\n');
    if (record == "winner") {
        bytes.replace(lines[1], QByteArray(lines[1]).replace("\xd9\x8a", "\xd9\x89"));
        bytes.replace(lines[1], QByteArray(lines[1]).replace("\xd8\xb1", "\xd8\xb2"));
    } else if (record == "seed") {
        QByteArray changed = lines[2];
        const QRegularExpressionMatch seed =
            QRegularExpression("[0-9a-f]{64}").match(QString::fromLatin1(changed));
        QVERIFY(seed.hasMatch());
        const qsizetype at = seed.capturedStart() + 40;
        changed[at] = changed[at] == '0' ? '1' : '0';
        bytes.replace(lines[2], changed);
    } else if (record == "malformed") {
        bytes.insert(bytes.indexOf(lines[2]), "\"a record, never closed\r\n");
    }
    if (record != "missing") {
        write(record::drawRecordPath(dir.path()), bytes);
    }
    const Outcome outcome = run(dir, program, {QStringLiteral("--verify")});
    QVERIFY2(outcome.out.contains(said), qPrintable(outcome.out));
    QCOMPARE(outcome.status, status);
    // Arabic first, then English.
    QVERIFY2(outcome.out.startsWith(QStringLiteral("السطر")) ||
                 outcome.out.startsWith(QStringLiteral("تعذّرت")),
             qPrintable(outcome.out));

    // The same with the record named on the command line, from another folder.
    if (record == "good") {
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
        const Outcome outcome = run(dir, program, {QStringLiteral("--public-seed")});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.out.contains(QStringLiteral("--public-seed needs a text after it")),
                 qPrintable(outcome.out));
    }
}

QTEST_GUILESS_MAIN(TestVerifyCommand)
#include "tst_verify_command.moc"
