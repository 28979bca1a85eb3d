// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// What the record of the draws costs. The write itself: one row appended and
// flushed to the disk, against the same append left in the disk's cache; the
// row numbered and chained under the record's lock, against the same row
// appended and flushed without either, as the rows were written before they
// were numbered. The
// show: the names window's draw button and the return of the main window with
// the winner, and the number window's last tick, each with the record against
// the same window whose record goes nowhere (its folder does not exist, so no
// row is ever written), in turns in the same run.
#include "app/application.h"
#include "bench/support/paint_counter.h"
#include "bench/support/report.h"
#include "names/draw_window.h"
#include "names/main_window.h"
#include "names/names_file/names_file.h"
#include "names/names_file/names_load.h"
#include "names/program_launcher.h"
#include "names/sound/sound_engine.h"
#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "record/durable_append.h"
#include "record/record_append.h"
#include "toolkit/form_ref.h"
#include "toolkit/message_box.h"
#include "toolkit/program_end.h"
#include "values/random_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Rows = 60;
constexpr int Draws = 61;
constexpr int NamesInTheList = 100000;

void settle()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

record::DrawRow sampleRow(int i)
{
    record::DrawSeed seed;
    seed.bytes = QByteArray(record::DrawSeedBytes, char(i));
    record::DrawRow row =
        record::namesRow(QDateTime::currentDateTime(), seed, record::decidingValue(seed.bytes),
                         1000, i, QStringLiteral("فاطمة الزهراء"));
    row.listSha256 = QString(64, u'0');
    return row;
}

// The same bytes appended to a file and left in the disk's cache.
double unsyncedAppendMs(const QString &path, const record::DrawRow &row)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    if (file.open(QIODevice::Append)) {
        file.write(record::csvLine(row.fields()).value_or(QByteArray()));
        file.close();
    }
    return benchsupport::msSince(clock);
}

// A row appended and flushed with neither lock nor number nor chain.
double plainDurableAppendMs(const QString &path, const record::DrawRow &row)
{
    QElapsedTimer clock;
    clock.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    struct stat before = {};
    if (fd >= 0 && ::fstat(fd, &before) == 0) {
        record::appendDurably(fd, record::csvLine(row.fields()).value_or(QByteArray()),
                              before.st_size);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return benchsupport::msSince(clock);
}

struct ShowTimes
{
    double clickMs = 0;
    double winnerShownMs = 0;
};

// One names draw with its timers fired at once: how long the draw button's
// handler keeps the show waiting, and how long from the draw window's close
// to the main window's first paint with the winner.
ShowTimes namesDraw(names::MainWindow &form)
{
    ShowTimes times;
    QElapsedTimer clock;
    clock.start();
    form.drawButton.click();
    times.clickMs = benchsupport::msSince(clock);
    names::DrawWindow *window = toolkit::loadedForm<names::DrawWindow>();
    if (!window) {
        return times;
    }
    settle();
    window->armTimer.fire();
    benchsupport::PaintCounter counter(&form);
    clock.restart();
    window->closeTimer.fire();
    while (counter.paints == 0 && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    times.winnerShownMs = benchsupport::msSince(clock);
    return times;
}

// A names window's parts as the program builds them, but for its record.
struct NamesParts
{
    NamesParts(const QString &folder, record::DrawRecorder &record)
        : namesLoad(names::namesFilePath(folder)), services{folder,   folder, random,    launcher,
                                                            messages, sound,  namesLoad, seeds,
                                                            record,   nullptr, nullptr}
    {
    }

    values::StdRandomSource random;
    names::DesktopLauncher launcher;
    toolkit::ModalMessageBox messages;
    names::SoundEngine sound;
    record::SystemSeedSource seeds;
    names::NamesLoad namesLoad;
    names::MainWindowServices services;
};

std::unique_ptr<names::MainWindow> namesWindow(NamesParts &parts)
{
    auto form = std::make_unique<names::MainWindow>(parts.services);
    form->blinkTimer.setEnabled(false);
    form->load();
    return form;
}

// The 30 ticks of a number draw fired at once; gives the 30th, which decides.
double numberDrawLastTickMs(number::NumberWindow &form)
{
    form.maximumBox.setText(QStringLiteral("1000000"));
    form.chooseButton.click();
    form.noiseTimer.setEnabled(false);
    for (int i = 0; i < 29; ++i) {
        form.tickTimer.fire();
    }
    QElapsedTimer clock;
    clock.start();
    form.tickTimer.fire();
    const double ms = benchsupport::msSince(clock);
    form.tickTimer.fire();
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::setUpApplication(app, QStringLiteral("names"));
    toolkit::setEndSequence([](int) {});
    bool ok = true;

    // The write itself, on this machine's disk (the build folder, not a RAM disk).
    QTemporaryDir disk(QCoreApplication::applicationDirPath() + "/record-XXXXXX");
    const QString durable = record::drawRecordPath(disk.path());
    const QString cached = disk.filePath("cached.csv");
    QList<double> durableMs;
    QList<double> cachedMs;
    for (int i = 0; i < Rows; ++i) {
        const record::DrawRow row = sampleRow(i);
        cachedMs.append(unsyncedAppendMs(cached, row));
        QElapsedTimer clock;
        clock.start();
        if (!record::appendDrawRow(durable, row)) {
            std::printf("the record could not be written in %s\n", qPrintable(disk.path()));
            return 1;
        }
        durableMs.append(benchsupport::msSince(clock));
    }
    std::sort(durableMs.begin(), durableMs.end());
    ok = benchsupport::reportWithin("one row appended and flushed to the disk (median)",
                                    benchsupport::median(durableMs), "the append left in cache",
                                    benchsupport::median(cachedMs), "ms", 20) &&
         ok;
    benchsupport::reportReference("one row appended and flushed, slowest of 60", durableMs.last(),
                                  "the append left in cache", benchsupport::median(cachedMs), "ms");

    // The lock and the chain, in turns with the row written as before.
    const QString chained = disk.filePath("chained.csv");
    const QString shared = disk.filePath("shared.csv");
    const QString plain = disk.filePath("plain.csv");
    record::RecordAppender appender(chained);
    record::RecordAppender first(shared);
    record::RecordAppender second(shared);
    QList<double> chainedMs;
    QList<double> sharedMs;
    QList<double> plainMs;
    for (int i = 0; i < Rows; ++i) {
        const record::DrawRow row = sampleRow(i);
        plainMs.append(plainDurableAppendMs(plain, row));
        QElapsedTimer clock;
        clock.start();
        appender.append(row);
        chainedMs.append(benchsupport::msSince(clock));
        // Two writers in turns: each finds the other's row at the end and
        // reads the record again for its number and chain.
        clock.restart();
        (i % 2 == 0 ? first : second).append(row);
        sharedMs.append(benchsupport::msSince(clock));
    }
    ok = benchsupport::reportRatio("a row numbered and chained under the lock (median)",
                                   benchsupport::median(chainedMs),
                                   "the same row flushed unlocked and unchained",
                                   benchsupport::median(plainMs), "ms", 1.5) &&
         ok;
    benchsupport::reportReference(
        "the same with another writer in between (median, 60 rows)", benchsupport::median(sharedMs),
        "the same row flushed unlocked and unchained", benchsupport::median(plainMs), "ms");

    // The show, with a list of 100,000 names, whose fingerprint the record takes.
    QTemporaryDir withRecord(QCoreApplication::applicationDirPath() + "/record-XXXXXX");
    QTemporaryDir withoutRecord(QCoreApplication::applicationDirPath() + "/record-XXXXXX");
    QByteArray names;
    for (int i = 0; i < NamesInTheList; ++i) {
        names += QByteArray("name ") + QByteArray::number(i) + "\r\n";
    }
    for (const QTemporaryDir *dir : {&withRecord, &withoutRecord}) {
        QFile file(dir->filePath("names.txt"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(names);
        }
    }
    record::DrawRecorder record(record::drawRecordPath(withRecord.path()));
    record::DrawRecorder nowhere(withoutRecord.filePath("missing/draws.csv"));
    NamesParts recordedParts(withRecord.path(), record);
    NamesParts unrecordedParts(withoutRecord.path(), nowhere);
    const auto recorded = namesWindow(recordedParts);
    const auto unrecorded = namesWindow(unrecordedParts);
    settle();
    QList<double> clickWith, clickWithout, shownWith, shownWithout;
    for (int i = 0; i < Draws; ++i) {
        // In turns, each first in every other one, so that neither gains from going second.
        ShowTimes a;
        ShowTimes b;
        if (i % 2 == 0) {
            a = namesDraw(*unrecorded);
            b = namesDraw(*recorded);
        } else {
            b = namesDraw(*recorded);
            a = namesDraw(*unrecorded);
        }
        clickWithout.append(a.clickMs);
        shownWithout.append(a.winnerShownMs);
        clickWith.append(b.clickMs);
        shownWith.append(b.winnerShownMs);
        record.flush();
        nowhere.flush();
    }
    if (record.written() != Draws) {
        std::printf("only %d of %d draws reached the record\n", record.written(), Draws);
        return 1;
    }
    ok = benchsupport::reportRatio("names: the draw button's handler (median)",
                                   benchsupport::median(clickWith), "without the record",
                                   benchsupport::median(clickWithout), "ms", 1.25) &&
         ok;
    ok = benchsupport::reportRatio("names: draw window closed to the winner painted (median)",
                                   benchsupport::median(shownWith), "without the record",
                                   benchsupport::median(shownWithout), "ms", 1.25) &&
         ok;

    values::StdRandomSource random;
    toolkit::ModalMessageBox messages;
    record::SystemSeedSource seeds;
    number::NumberWindow numberRecorded(
        {random, messages, seeds, record, toolkit::doEvents, nullptr});
    number::NumberWindow numberUnrecorded(
        {random, messages, seeds, nowhere, toolkit::doEvents, nullptr});
    numberRecorded.load();
    numberUnrecorded.load();
    QList<double> tickWith, tickWithout;
    for (int i = 0; i < 200; ++i) {
        if (i % 2 == 0) {
            tickWithout.append(numberDrawLastTickMs(numberUnrecorded));
            tickWith.append(numberDrawLastTickMs(numberRecorded));
        } else {
            tickWith.append(numberDrawLastTickMs(numberRecorded));
            tickWithout.append(numberDrawLastTickMs(numberUnrecorded));
        }
    }
    record.flush();
    // Fractions of a millisecond: the ratio is left to noise more than the others.
    ok = benchsupport::reportRatio("number: the 30th tick, which decides (median)",
                                   benchsupport::median(tickWith), "without the record",
                                   benchsupport::median(tickWithout), "ms", 1.5) &&
         ok;
    std::fflush(stdout);
    for (QTemporaryDir *dir : {&disk, &withRecord, &withoutRecord}) {
        dir->remove();
    }
    std::_Exit(ok ? 0 : 1); // as the programs end: without tearing the windows down
}
