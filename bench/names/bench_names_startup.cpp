// Process start to the first paint of the names program's main window, with a
// Windows-1256 names file of 32,767 and of 1,000,000 names, against a bare
// maximized Qt window measured in the same run; and the peak memory with a
// million names against the bare window's. For reference: a file of one name
// of 50 MB against the million names, and the same for a plain Qt window with
// one Arabic label and for one that shows what the main window shows at
// first. All of them start in turns.
#include "bench/support/report.h"
#include "bench/support/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int runs = 11;

// Arabic first names in Windows-1256 (أحمد, سارة, محمد, ليلى), each with a
// number after it, so that every line is a different name.
bool writeNamesFile(const QString &path, int count)
{
    const QByteArray first[] = {"\xC3\xCD\xE3\xCF", "\xD3\xC7\xD1\xC9", "\xE3\xCD\xE3\xCF",
                                "\xE1\xED\xE1\xEC"};
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * 16);
    for (int i = 0; i < count; ++i) {
        bytes += first[i % 4] + ' ' + QByteArray::number(i) + "\r\n";
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One line of 50 MB of the letter alef, written a piece at a time: the
// programs started from here inherit this process's peak memory in theirs.
bool writeLongLine(const QString &path)
{
    QFile file(path);
    const QByteArray piece(1024 * 1024, '\xC7');
    bool ok = file.open(QIODevice::WriteOnly);
    for (int i = 0; ok && i < 50; ++i) {
        ok = file.write(piece) == piece.size();
    }
    return ok && file.write("\r\n") == 2;
}

bool report(int count, const benchsupport::StartupFigures &names,
            const benchsupport::StartupFigures &bare, double timeLimit, bool withMemory)
{
    if (names.failedRuns > 0) {
        std::printf("%d of %d runs of the main window with %d names failed\n", names.failedRuns,
                    runs, count);
        return false;
    }
    const QString figure = QStringLiteral("main window, %1 names: start to first paint").arg(count);
    bool ok = benchsupport::reportRatio(figure, names.medianMs, "bare window", bare.medianMs, "ms",
                                        timeLimit);
    if (withMemory) {
        ok = benchsupport::reportAbove(
                 QStringLiteral("main window, %1 names: peak memory").arg(count), names.peakRssMb,
                 "bare window", bare.peakRssMb, "MB", 150) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir few;
    QTemporaryDir many;
    QTemporaryDir longLine;
    if (!few.isValid() || !many.isValid() || !longLine.isValid() ||
        !writeNamesFile(few.filePath("names.txt"), 32'767) ||
        !writeNamesFile(many.filePath("names.txt"), 1'000'000) ||
        !writeLongLine(longLine.filePath("names.txt"))) {
        std::printf("cannot write the names files\n");
        return 1;
    }
    const QString names = benchsupport::benchExecutable("probe_names_window");
    // The plain windows: the least that one line of Arabic and that these
    // controls cost in the toolkit itself, for judging the figures above the
    // bare window.
    QList<benchsupport::StartupProgram> programs{
        benchsupport::bareWindow(),
        {benchsupport::benchExecutable("probe_plain_label_window"), {}},
        {benchsupport::benchExecutable("probe_plain_list_window"), {}},
        {names, {few.path()}},
        {names, {many.path()}},
        {names, {longLine.path()}}};
    // With the accessibility bus that bench/run starts, the million names once
    // more with the window shown to screen readers: the list's items are made
    // only when a reader asks, so the start must cost no more than the bus.
    const QString bus = qEnvironmentVariable("DRAW_ACCESSIBILITY_BUS");
    if (!bus.isEmpty()) {
        programs.append(
            {names,
             {many.path()},
             {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus},
              {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}}});
    }
    const auto figures = benchsupport::measureStartupsInTurn(programs, runs);
    const auto &bare = figures[0];
    if (bare.failedRuns > 0) {
        std::printf("the bare window failed to start\n");
        return 1;
    }
    if (figures[1].failedRuns == 0) {
        benchsupport::reportReference("plain Qt window, one Arabic label: first paint",
                                      figures[1].medianMs, "bare window", bare.medianMs, "ms");
    }
    if (figures[2].failedRuns == 0) {
        benchsupport::reportReference("plain Qt window, 32767-name list and 3 buttons: first paint",
                                      figures[2].medianMs, "bare window", bare.medianMs, "ms");
    }
    bool ok = report(32'767, figures[3], bare, 1.3, false);
    ok = report(1'000'000, figures[4], bare, 3.0, true) && ok;
    // One name of 50 MB: the list and the labels show only a readable part of
    // it, so that it starts about as quickly as a file of short names.
    if (figures[5].failedRuns == 0) {
        benchsupport::reportReference("main window, one name of 50 MB: start to first paint",
                                      figures[5].medianMs, "1000000 names", figures[4].medianMs,
                                      "ms");
    }
    if (figures.size() > 6 && figures[6].failedRuns == 0) {
        benchsupport::reportReference(
            "main window, 1000000 names, on the accessibility bus: start to first paint",
            figures[6].medianMs, "main window, 1000000 names", figures[4].medianMs, "ms");
    }
    return ok ? 0 : 1;
}
