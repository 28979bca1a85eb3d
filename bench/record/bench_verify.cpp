// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// What `names --verify` costs on a long record over a growing list: 10,000
// draws as the list grew to a million names, against one pass over the
// record and one fingerprint of the whole list (the least that a check of the
// last row needs), in turns in the same run. Then the same as the organiser
// runs it, the program itself over the files on the disk, with the list in
// Windows-1256 and in UTF-8, held to two processors, against one `sha256sum`
// of the list and the record, in rounds in the same run.
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
#include "bench/support/startup.h"
#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/record_append.h"
#include "record/record_reader.h"
#include "values/packed_texts.h"
#include "values/sha256.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Names = 1000000;
constexpr int Rows = 10000;
constexpr int Runs = 3;
// The program and sha256sum in rounds of three runs each.
constexpr int Rounds = 7;
constexpr int Processors = 2;

// The record as the draws made it, the list a hundred names longer at each;
// the fingerprints taken along the list once.
QByteArray recordOver(const values::PackedTexts &names)
{
    record::RecordTail tail = record::RecordTail::ofNewRecord();
    QByteArray bytes = record::recordStart();
    values::Sha256 running;
    qsizetype hashed = 0;
    record::SystemSeedSource seeds;
    for (int row = 0; row < Rows; ++row) {
        const qsizetype entries = qsizetype(Names / Rows) * (row + 1);
        names.forEachUtf8(hashed, entries,
                          [&running](QByteArrayView piece) { running.add(piece); });
        hashed = entries;
        const record::DrawSeed seed = seeds.nextSeed();
        const quint64 k = record::decidingValue(seed.bytes);
        const auto index = qsizetype(record::winnerIndex(quint64(entries), k));
        record::DrawRow drawn = record::namesRow(QDateTime::currentDateTime(), seed, k, entries,
                                                 index, names.at(index));
        drawn.listSha256 = QString::fromLatin1(running.result().toHex());
        bytes += tail.chain(drawn);
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// `names --verify` of a record and the list beside it in that encoding,
// against sha256sum of the two files.
bool compareWithSha256sum(const QString &encodingName, names::TextEncoding encoding)
{
    QTemporaryDir dir;
    const QByteArray list = benchsupport::numberedNamesFile(Names, encoding);
    const QString record = dir.filePath(QStringLiteral("draws.csv"));
    if (!dir.isValid() || !writeFile(dir.filePath(QStringLiteral("names.txt")), list) ||
        !writeFile(record, recordOver(names::parseNamesFile(list).entries))) {
        std::printf("cannot write the list and the record\n");
        return false;
    }
    const QString sum = QStandardPaths::findExecutable(QStringLiteral("sha256sum"));
    if (sum.isEmpty()) {
        std::printf("no sha256sum to compare with\n");
        return false;
    }
    const QString what =
        QStringLiteral("names --verify: 10,000 rows over a %1 list grown to 1,000,000, %2 cores")
            .arg(encodingName)
            .arg(Processors);
    const QString baseline =
        QStringLiteral("sha256sum of the list and the record, %1 cores").arg(Processors);
    // The program ends with status 0 only when every row holds.
    const auto figures = benchsupport::measureStartupsInTurn(
        {{QStringLiteral(DRAW_PROGRAM_DIR "/names"),
          {QStringLiteral("--verify"), record},
          {},
          Processors,
          true},
         {sum, {dir.filePath(QStringLiteral("names.txt")), record}, {}, Processors, true}},
        3 * Rounds);
    if (figures[0].failedRuns > 0 || figures[1].failedRuns > 0) {
        std::printf("%s: %d runs failed, or the record did not hold; sha256sum: %d failed\n",
                    qPrintable(what), figures[0].failedRuns, figures[1].failedRuns);
        return false;
    }
    return benchsupport::reportRounds(what, figures[0].runsMs, baseline, figures[1].runsMs, Rounds,
                                      "ms", 2.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const values::PackedTexts names = benchsupport::numberedNames(Names);
    const QByteArray bytes = recordOver(names);

    QList<double> verify;
    QList<double> floor;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const record::VerifyReport report = record::verifyDrawRecord(bytes, "names", &names);
        verify.append(benchsupport::msSince(clock));
        if (report.status() != record::RecordHolds || report.checked != Rows) {
            std::printf("the record does not hold: %s\n", qPrintable(report.lines.last()));
            return 1;
        }
        clock.restart();
        record::RecordReader reader{QByteArrayView(bytes)};
        record::RecordLine line;
        qsizetype lines = 0;
        while (reader.next(line)) {
            ++lines;
        }
        (void)record::listFingerprint(names, names.count());
        floor.append(benchsupport::msSince(clock));
        if (lines != Rows + 1) {
            std::printf("the record holds %lld lines\n", static_cast<long long>(lines));
            return 1;
        }
    }
    bool ok = benchsupport::reportRatio(
        "names --verify: 10,000 rows over a list grown to 1,000,000", benchsupport::median(verify),
        "one pass over the record and one fingerprint of the list", benchsupport::median(floor),
        "ms", 2.0);
    if (benchsupport::processorsAvailable() < Processors) {
        std::printf("names --verify on %d processors: not measured, the benchmark may run on %d\n",
                    Processors, benchsupport::processorsAvailable());
        return ok ? 0 : 1;
    }
    ok = compareWithSha256sum(QStringLiteral("Windows-1256"), names::TextEncoding::Windows1256) &&
         ok;
    ok = compareWithSha256sum(QStringLiteral("UTF-8"), names::TextEncoding::Utf8) && ok;
    return ok ? 0 : 1;
}
