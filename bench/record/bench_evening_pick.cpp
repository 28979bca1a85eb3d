// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// What an evening's draw costs on the window's thread: three winners from
// ten million names after thirty winners so far (the names still in found by
// going over the list's bytes), against the list's fingerprint of the same
// list, which every names draw takes on the record's writer thread, in turns
// in the same run; and the evening's check of a record of its rows.
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
#include "record/draw_record.h"
#include "record/draw_verify.h"
#include "record/evening.h"
#include "record/record_append.h"
#include "values/packed_texts.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Most = 10'000'000;
constexpr int Runs = 7;
constexpr int EarlierWinners = 30;

record::DrawSeed seedNumbered(int number)
{
    record::DrawSeed seed;
    seed.bytes = QByteArray::number(number).leftJustified(record::DrawSeedBytes, '.');
    return seed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const values::PackedTexts names = benchsupport::numberedNames(Most);
    record::Evening evening(1);
    QList<record::DrawRow> rows{record::eveningOpeningRow(QDateTime::currentDateTime())};
    rows.first().evening = QStringLiteral("1");
    const QString fingerprint = record::listFingerprint(names, names.count());
    for (int i = 0; i < EarlierWinners; ++i) {
        const record::EveningPick pick = record::pickEveningWinners(
            names, names.count(), evening, seedNumbered(i), 1, {}, QDateTime::currentDateTime());
        for (record::EveningWinner winner : pick.winners) {
            winner.draw = quint64(i + 2);
            evening.add(winner);
        }
        record::DrawRow row = pick.rows.first();
        row.listSha256 = fingerprint;
        rows.append(row);
    }

    QList<double> pickMs;
    QList<double> fingerprintMs;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const record::EveningPick pick =
            record::pickEveningWinners(names, names.count(), evening, seedNumbered(100 + run), 3,
                                       {}, QDateTime::currentDateTime());
        pickMs.append(benchsupport::msSince(clock));
        if (pick.winners.size() != 3) {
            std::printf("the pick gave %d winners instead of 3\n", int(pick.winners.size()));
            return 1;
        }
        clock.restart();
        if (record::listFingerprint(names, names.count()).isEmpty()) {
            return 1;
        }
        fingerprintMs.append(benchsupport::msSince(clock));
    }
    const double fingerprintTime = benchsupport::median(fingerprintMs);
    const bool ok = benchsupport::reportRatio(
        QStringLiteral("3 winners of an evening from 10,000,000 names, %1 out").arg(EarlierWinners),
        benchsupport::median(pickMs), "the list's fingerprint", fingerprintTime, "ms", 1.5);

    record::RecordTail tail = record::RecordTail::ofNewRecord(true);
    QByteArray bytes = record::recordStart(true);
    quint64 draw = 0;
    for (record::DrawRow &row : rows) {
        row.draw = QString::number(++draw);
        bytes += tail.chainRepeat(row);
    }
    QElapsedTimer clock;
    clock.start();
    const record::VerifyReport report = record::verifyDrawRecord(bytes, "names", &names);
    const double verifyMs = benchsupport::msSince(clock);
    if (!report.holds()) {
        std::printf("the evening's record does not hold\n");
        return 1;
    }
    benchsupport::reportReference(
        QStringLiteral("--verify of an evening of %1 winners from 10,000,000 names")
            .arg(EarlierWinners),
        verifyMs, "the list's fingerprint", fingerprintTime, "ms");
    return ok ? 0 : 1;
}
