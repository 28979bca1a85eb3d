// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The peak memory of the names program through a whole draw whose winner is
// the one name of a names file of 400 MB, in UTF-8 and in Windows-1256,
// against the file's size: the list keeps the file's bytes, and the winner
// costs little more, however long it is (shown cut, written to the record in
// pieces). For reference, the same draw from a file of one short name.
#include "bench/support/one_line.h"
#include "bench/support/report.h"
#include "bench/support/startup.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 3;
constexpr qint64 NameBytes = 400'000'000;

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir shortName;
    QTemporaryDir utf8;
    QTemporaryDir windows1256;
    // "محمد، "أبو علي"" and a comma: a name the record quotes, in either encoding.
    const QByteArray utf8Unit("\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF, \"\xD8\xA3\xD8\xA8\xD9\x88\" ");
    const QByteArray windows1256Unit("\xE3\xCD\xE3\xCF, \"\xC3\xC8\xE6\" ");
    if (!shortName.isValid() || !utf8.isValid() || !windows1256.isValid() ||
        !benchsupport::writeOneLine(shortName.filePath("names.txt"), "Omar", 4) ||
        !benchsupport::writeOneLine(utf8.filePath("names.txt"), utf8Unit, NameBytes) ||
        !benchsupport::writeOneLine(windows1256.filePath("names.txt"), windows1256Unit,
                                    NameBytes)) {
        std::printf("cannot write the names files\n");
        return 1;
    }
    const QString probe = benchsupport::benchExecutable("probe_names_long_draw");
    const auto figures = benchsupport::measureStartupsInTurn(
        {{probe, {shortName.path()}}, {probe, {utf8.path()}}, {probe, {windows1256.path()}}}, Runs);
    if (!benchsupport::startedEveryRun("the draw of one short name", figures[0]) ||
        !benchsupport::startedEveryRun("the draw of one UTF-8 name of 400 MB", figures[1]) ||
        !benchsupport::startedEveryRun("the draw of one Windows-1256 name of 400 MB", figures[2])) {
        return 1;
    }
    const double fileMb = megabytes(NameBytes + 2);
    benchsupport::reportReference("one short name: peak memory through a draw",
                                  figures[0].peakRssMb, "one name of 400 MB", fileMb, "MB");
    bool ok = benchsupport::reportRatio("one UTF-8 name of 400 MB: peak memory through a draw",
                                        figures[1].peakRssMb, "the names file", fileMb, "MB", 2.5);
    ok = benchsupport::reportRatio("one Windows-1256 name of 400 MB: peak memory through a draw",
                                   figures[2].peakRssMb, "the names file", fileMb, "MB", 2.5) &&
         ok;
    return ok ? 0 : 1;
}
