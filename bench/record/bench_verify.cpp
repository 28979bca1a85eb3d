// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// What `names --verify` costs on a long record over a growing list: 10,000
// draws as the list grew to a million names, against one pass over the
// record and one fingerprint of the whole list (the least that a check of the
// last row needs), in turns in the same run.
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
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

#include <cstdio>

namespace {

constexpr int Names = 1000000;
constexpr int Rows = 10000;
constexpr int Runs = 3;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const values::PackedTexts names = benchsupport::numberedNames(Names);
    // The record as the draws made it, the list a hundred names longer at
    // each; the fingerprints taken along the list once.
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
    const bool ok = benchsupport::reportRatio(
        "names --verify: 10,000 rows over a list grown to 1,000,000", benchsupport::median(verify),
        "one pass over the record and one fingerprint of the list", benchsupport::median(floor),
        "ms", 2.0);
    return ok ? 0 : 1;
}
