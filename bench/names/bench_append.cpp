// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Appending one typed name to a names file of a million names, as the program
// does after its start: its own work (everything but the flush to the disk)
// against the 1 ms limit and against a bare QFile append of the same bytes,
// and the flush against a bare fdatasync of a bare append. For reference, an
// append that must judge the file afresh (someone else changed it); and
// loading that file against a bare read of it.
#include "bench/support/report.h"
#include "names/names_file/names_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int names = 1'000'000;
constexpr int appends = 400;

// أحمد and سارة in Windows-1256 and in UTF-8.
const QByteArray ahmad1256("\xC3\xCD\xE3\xCF");
const QByteArray sara1256("\xD3\xC7\xD1\xC9");
const QByteArray ahmadUtf8("\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF");
const QByteArray saraUtf8("\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9");

bool writeNamesFile(const QString &path, const QByteArray &name)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(names) * (name.size() + 10));
    for (int i = 0; i < names; ++i) {
        bytes += name + ' ' + QByteArray::number(i) + "\r\n";
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double microseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1000.0;
}

// The baseline: what any append costs, open, write and close, with nothing
// learnt about the file first.
bool bareAppend(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) &&
           file.write(bytes) == bytes.size();
}

// The flush of a bare append: open, write, fdatasync, close; only the
// fdatasync is timed.
bool bareFlush(const QString &path, const QByteArray &bytes, QList<double> &flushes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
    if (fd < 0) {
        return false;
    }
    QElapsedTimer timer;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    timer.start();
    ok = ::fdatasync(fd) == 0 && ok;
    flushes.append(microseconds(timer));
    return ::close(fd) == 0 && ok;
}

struct AppendFigures
{
    QList<double> own;
    QList<double> flush;
    QList<double> bare;
    QList<double> bareFlush;
    QList<double> afresh;
};

// Alternates the appends so that all meet the same state of the disk cache;
// returns false when an append failed.
bool measureAppends(const QString &path, const QString &barePath, const QByteArray &bareBytes,
                    AppendFigures &figures)
{
    const QStringList name{QStringLiteral(u"سارة")};
    // What the program knows of its file from the start.
    names::NamesFileState state = names::loadNamesFile(path).state;
    double flushUs = 0;
    names::AppendCalls calls;
    calls.flush = [&flushUs](int fd) {
        QElapsedTimer flushTimer;
        flushTimer.start();
        const bool flushed = ::fdatasync(fd) == 0;
        flushUs = microseconds(flushTimer);
        return flushed;
    };
    QElapsedTimer timer;
    for (int i = 0; i < appends; ++i) {
        timer.start();
        const bool saved =
            names::appendNames(path, name, state, calls) == names::AppendResult::Saved;
        const double totalUs = microseconds(timer);
        figures.own.append(totalUs - flushUs);
        figures.flush.append(flushUs);
        timer.start();
        const bool written = bareAppend(barePath, bareBytes);
        figures.bare.append(microseconds(timer));
        const bool flushed = bareFlush(barePath, bareBytes, figures.bareFlush);
        if (!saved || !written || !flushed) {
            return false;
        }
        if (i % 40 == 0) {
            // Someone else's change: the file is read again in full.
            names::NamesFileState unknown;
            timer.start();
            if (names::appendNames(path, name, unknown) != names::AppendResult::Saved) {
                return false;
            }
            figures.afresh.append(microseconds(timer));
            state = unknown;
        }
    }
    return true;
}

bool benchAppend(const QString &path, const QByteArray &name, const QByteArray &sara,
                 const char *kind)
{
    // The bare appends go to a file of their own: to the program's file they
    // would be someone else's changes, which it reads the file again for.
    const QString barePath = path + QStringLiteral(".bare");
    if (!writeNamesFile(path, name) || !writeNamesFile(barePath, name)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return false;
    }
    AppendFigures figures;
    if (!measureAppends(path, barePath, sara + "\r\n", figures)) {
        std::printf("an append failed\n");
        return false;
    }
    const double ownUs = benchsupport::median(figures.own);
    const double bareUs = benchsupport::median(figures.bare);
    const double limitUs = 1000;
    const bool ok = ownUs < limitUs;
    std::printf("append one name to %d %s names, own work: %.1f us = %.3f x the 1 ms limit "
                "(bare QFile append %.1f us, %.2f x): %s\n",
                names, kind, ownUs, ownUs / limitUs, bareUs, ownUs / bareUs, ok ? "ok" : "OVER");
    benchsupport::reportReference(
        QStringLiteral("append to %1 %2 names, flush").arg(names).arg(kind),
        benchsupport::median(figures.flush), "bare fdatasync",
        benchsupport::median(figures.bareFlush), "us");
    benchsupport::reportReference(
        QStringLiteral("append to %1 %2 names changed meanwhile").arg(names).arg(kind),
        benchsupport::median(figures.afresh), "bare QFile append", bareUs, "us");
    return ok;
}

bool benchLoad(const QString &path)
{
    QList<double> ours;
    QList<double> bare;
    qsizetype entries = 0;
    QElapsedTimer timer;
    for (int run = 0; run < 7; ++run) {
        timer.start();
        entries = names::loadNames(path).size();
        ours.append(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().isEmpty()) {
            return false;
        }
        bare.append(double(timer.nsecsElapsed()) / 1e6);
    }
    const double oursMs = benchsupport::median(ours);
    const double bareMs = benchsupport::median(bare);
    const bool ok = entries >= names && oursMs < 1000;
    std::printf("load %lld names: %.1f ms = %.3f x the 1 s limit (bare QFile read of the file "
                "%.1f ms, %.1f x): %s\n",
                static_cast<long long>(entries), oursMs, oursMs / 1000, bareMs, oursMs / bareMs,
                ok ? "ok" : "OVER");
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return 1;
    }
    const QString path = names::namesFilePath(dir.path());
    if (!writeNamesFile(path, ahmad1256)) {
        return 1;
    }
    bool ok = benchLoad(path);
    ok = benchAppend(path, ahmad1256, sara1256, "Windows-1256") && ok;
    QFile::remove(path);
    ok = benchAppend(path, ahmadUtf8, saraUtf8, "UTF-8") && ok;
    return ok ? 0 : 1;
}
