// Process start to the first paint of the names program's main window, with a
// Windows-1256 names file of 32,767 and of 1,000,000 names, against a bare
// maximized Qt window measured in the same run; and the peak memory with a
// million names against the bare window's. For reference, the same against
// a plain Qt window that shows what the main window shows at first.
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

bool measure(int count, const benchsupport::StartupFigures &bare, double timeLimit, bool withMemory)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !writeNamesFile(dir.filePath("names.txt"), count)) {
        std::printf("cannot write the names file\n");
        return false;
    }
    const auto names = benchsupport::measureStartup(
        benchsupport::benchExecutable("probe_names_window"), {dir.path()}, runs);
    if (names.failedRuns > 0) {
        std::printf("%d of %d runs of the main window failed\n", names.failedRuns, runs);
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
    const auto bare = benchsupport::measureBareWindow(runs);
    if (bare.failedRuns > 0) {
        std::printf("the bare window failed to start\n");
        return 1;
    }
    // The least that these controls cost in the toolkit itself, for judging
    // the figures above the bare window.
    const auto plain = benchsupport::measureStartup(
        benchsupport::benchExecutable("probe_plain_list_window"), {}, runs);
    if (plain.failedRuns == 0) {
        benchsupport::reportReference("plain Qt window, 32767-name list and 3 buttons: first paint",
                                      plain.medianMs, "bare window", bare.medianMs, "ms");
    }
    bool ok = measure(32'767, bare, 1.3, false);
    ok = measure(1'000'000, bare, 3.0, true) && ok;
    return ok ? 0 : 1;
}
