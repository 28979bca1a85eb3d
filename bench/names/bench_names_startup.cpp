// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Process start to the first paint of the names program's main window, all
// in turns in the same run:
// - 32,767 names against a plain Qt window that shows the same names in a list;
// - a million names, in Windows-1256 and in UTF-8, against a bare maximized Qt
//   window, with the peak memory above the bare window's;
// - ten million names in either encoding against the floor, a plain C
//   program that only reads the same file in large blocks and counts its line
//   feeds, each held to two and to four processors as the laptops in halls
//   have, in rounds; with the peak memory above the bare window's against the
//   file's size and 8 bytes a name;
// - one name of 50 MB against the million names.
// For reference: a plain Qt window with one Arabic label.
#include "bench/support/one_line.h"
#include "bench/support/report.h"
#include "bench/support/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int runs = 21;
// The ten million names and their floor are timed in rounds of three runs.
constexpr int rounds = 7;
// The 32,767-name start and the plain list window's lie within a few per cent
// of each other, while one start of either varies by 15 % from the next: that
// pair is timed in more turns of its own, so that the ratio of their medians
// says which is quicker rather than which was lucky.
constexpr int closeRuns = 101;
constexpr int Many = 1'000'000;
constexpr int Most = 10'000'000;

// Arabic first names (أحمد, سارة, محمد, ليلى), each with a number after it, so
// that every line is a different name; written a piece at a time.
bool writeNamesFile(const QString &path, int count, bool utf8 = false)
{
    const QByteArray first[] = {"\xC3\xCD\xE3\xCF", "\xD3\xC7\xD1\xC9", "\xE3\xCD\xE3\xCF",
                                "\xE1\xED\xE1\xEC"};
    const QByteArray firstUtf8[] = {
        "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9",
        "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF", "\xD9\x84\xD9\x8A\xD9\x84\xD9\x89"};
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    QByteArray bytes;
    for (int i = 0; ok && i < count; ++i) {
        bytes += (utf8 ? firstUtf8 : first)[i % 4] + ' ' + QByteArray::number(i) + "\r\n";
        if (bytes.size() > (1 << 20) || i + 1 == count) {
            ok = file.write(bytes) == bytes.size();
            bytes.clear();
        }
    }
    return ok;
}

qint64 fileSize(const QTemporaryDir &dir)
{
    return QFile(dir.filePath("names.txt")).size();
}

bool report(const QString &what, const benchsupport::StartupFigures &names,
            const QString &baselineName, const benchsupport::StartupFigures &baseline,
            double timeLimit)
{
    if (!benchsupport::startedEveryRun(what, names) ||
        !benchsupport::startedEveryRun(baselineName, baseline)) {
        return false;
    }
    return benchsupport::reportRatio(QStringLiteral("%1: start to first paint").arg(what),
                                     names.medianMs, baselineName, baseline.medianMs, "ms",
                                     timeLimit);
}

// The peak memory above the bare window's, against what the file holds and
// eight bytes a name.
bool reportMemory(const QString &what, const benchsupport::StartupFigures &names,
                  const benchsupport::StartupFigures &bare, qint64 fileBytes, qint64 count)
{
    if (!benchsupport::startedEveryRun(what, names)) {
        return false;
    }
    const double allowedMb = double(fileBytes + 8 * count) / (1024.0 * 1024.0);
    return benchsupport::reportRatio(
        QStringLiteral("%1: peak memory above the bare window").arg(what),
        names.peakRssMb - bare.peakRssMb, "the file's size + 8 bytes a name", allowedMb, "MB", 1.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir few;
    QTemporaryDir many;
    QTemporaryDir manyUtf8;
    QTemporaryDir most;
    QTemporaryDir mostUtf8;
    QTemporaryDir longLine;
    if (!few.isValid() || !many.isValid() || !manyUtf8.isValid() || !most.isValid() ||
        !mostUtf8.isValid() || !longLine.isValid() ||
        !writeNamesFile(few.filePath("names.txt"), 32'767) ||
        !writeNamesFile(many.filePath("names.txt"), Many) ||
        !writeNamesFile(manyUtf8.filePath("names.txt"), Many, true) ||
        !writeNamesFile(most.filePath("names.txt"), Most) ||
        !writeNamesFile(mostUtf8.filePath("names.txt"), Most, true) ||
        // One line of 50 MB of the letter alef, in Windows-1256.
        !benchsupport::writeOneLine(longLine.filePath("names.txt"), "\xC7", 50 * 1024 * 1024)) {
        std::printf("cannot write the names files\n");
        return 1;
    }
    const QString names = benchsupport::benchExecutable("probe_names_window");
    const QString floor = benchsupport::benchExecutable("probe_read_and_count");
    enum Program { Bare, Label, ManyNames, ManyUtf8, LongLine };
    QList<benchsupport::StartupProgram> programs{
        benchsupport::bareWindow(),
        {benchsupport::benchExecutable("probe_plain_label_window"), {}},
        {names, {many.path()}},
        {names, {manyUtf8.path()}},
        {names, {longLine.path()}}};
    // Each of the ten million names' starts beside its floor, held to the
    // same processors, for each number of them that the machine has.
    struct HeldStart
    {
        int processors;
        bool utf8;
        qsizetype floor; // the floor's place among the programs; the start's is next
    };
    QList<HeldStart> held;
    for (const int processors : {2, 4}) {
        if (processors > benchsupport::processorsAvailable()) {
            std::printf("ten million names on %d processors: not measured, the benchmark may run "
                        "on %d\n",
                        processors, benchsupport::processorsAvailable());
            continue;
        }
        for (const bool utf8 : {false, true}) {
            const QTemporaryDir &dir = utf8 ? mostUtf8 : most;
            held.append({processors, utf8, programs.size()});
            programs.append({floor, {dir.filePath("names.txt")}, {}, processors});
            programs.append({names, {dir.path()}, {}, processors});
        }
    }
    // With the accessibility bus that bench/run starts, the million names once
    // more with the window shown to screen readers: the list's items are made
    // only when a reader asks, so the start must cost no more than the bus.
    const qsizetype onTheBus = programs.size();
    const QString bus = qEnvironmentVariable("DRAW_ACCESSIBILITY_BUS");
    if (!bus.isEmpty()) {
        programs.append(
            {names,
             {many.path()},
             {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus},
              {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}}});
    }
    const auto figures = benchsupport::measureStartupsInTurn(programs, runs);
    // After the others, when the large files written above have long reached the disk.
    const auto close = benchsupport::measureStartupsInTurn(
        {{benchsupport::benchExecutable("probe_plain_list_window"), {}}, {names, {few.path()}}},
        closeRuns);
    const auto &bare = figures[Bare];
    if (!benchsupport::startedEveryRun("the bare window", bare)) {
        return 1;
    }
    if (figures[Label].failedRuns == 0) {
        benchsupport::reportReference("plain Qt window, one Arabic label: first paint",
                                      figures[Label].medianMs, "bare window", bare.medianMs, "ms");
    }
    bool ok = report("main window, 32767 names", close[1],
                     "plain Qt window, the same names in a list", close[0], 1.0);
    ok = report("main window, 1000000 names, Windows-1256", figures[ManyNames], "bare window", bare,
                2.0) &&
         ok;
    ok = report("main window, 1000000 names, UTF-8", figures[ManyUtf8], "bare window", bare, 2.0) &&
         ok;
    for (const HeldStart &start : held) {
        const QString encoding =
            start.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1256");
        const QString what = QStringLiteral("main window, 10000000 names, %1, %2 cores")
                                 .arg(encoding)
                                 .arg(start.processors);
        const QString floorName =
            QStringLiteral("read the file and count its lines, %1 cores").arg(start.processors);
        const auto &floorRuns = figures[start.floor];
        const auto &namesRuns = figures[start.floor + 1];
        if (!benchsupport::startedEveryRun(what, namesRuns) ||
            !benchsupport::startedEveryRun(floorName, floorRuns)) {
            ok = false;
            continue;
        }
        // Twice the floor at most, but for UTF-8 on two cores, which has
        // every byte checked besides: three times.
        const double limit = start.utf8 && start.processors == 2 ? 3.0 : 2.0;
        ok = benchsupport::reportRounds(QStringLiteral("%1: start to first paint").arg(what),
                                        namesRuns.runsMs, floorName, floorRuns.runsMs, rounds, "ms",
                                        limit) &&
             ok;
        if (start.processors == 2) {
            ok = reportMemory(QStringLiteral("main window, 10000000 names, %1").arg(encoding),
                              namesRuns, bare, fileSize(start.utf8 ? mostUtf8 : most), Most) &&
                 ok;
        }
    }
    // One name of 50 MB: the list and the labels show only a readable part of
    // it, so that it starts about as quickly as a file of short names.
    ok = report("main window, one name of 50 MB", figures[LongLine],
                "main window, 1000000 names, Windows-1256", figures[ManyNames], 1.2) &&
         ok;
    if (figures.size() > onTheBus && figures[onTheBus].failedRuns == 0) {
        benchsupport::reportReference(
            "main window, 1000000 names, on the accessibility bus: start to first paint",
            figures[onTheBus].medianMs, "main window, 1000000 names", figures[ManyNames].medianMs,
            "ms");
    }
    return ok ? 0 : 1;
}
