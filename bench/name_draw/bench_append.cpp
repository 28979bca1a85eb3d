// Appending one typed name to a names file of a million names, file write
// included, against the 1 ms limit and against a bare QFile append of the same
// bytes; and loading that file against a bare read of it.
#include "bench/support/report.h"
#include "name_draw/names_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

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

// Alternates the two appends so that both meet the same state of the disk
// cache; returns false when an append failed.
bool measureAppends(const QString &path, const QByteArray &bareBytes, QList<double> &ours,
                    QList<double> &bare)
{
    const QString name = QStringLiteral(u"سارة");
    QElapsedTimer timer;
    for (int i = 0; i < appends; ++i) {
        timer.start();
        const bool saved = name_draw::appendName(path, name) == name_draw::AppendResult::Saved;
        ours.append(microseconds(timer));
        timer.start();
        const bool written = bareAppend(path, bareBytes);
        bare.append(microseconds(timer));
        if (!saved || !written) {
            return false;
        }
    }
    return true;
}

bool benchAppend(const QString &path, const QByteArray &name, const QByteArray &sara,
                 const char *kind)
{
    if (!writeNamesFile(path, name)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return false;
    }
    QList<double> ours;
    QList<double> bare;
    if (!measureAppends(path, sara + "\r\n", ours, bare)) {
        std::printf("an append failed\n");
        return false;
    }
    const double oursUs = benchsupport::median(ours);
    const double bareUs = benchsupport::median(bare);
    const double limitUs = 1000;
    const bool ok = oursUs < limitUs;
    std::printf("append one name to %d %s names: %.1f us = %.3f x the 1 ms limit (bare QFile "
                "append %.1f us, %.2f x): %s\n",
                names, kind, oursUs, oursUs / limitUs, bareUs, oursUs / bareUs, ok ? "ok" : "OVER");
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
        entries = name_draw::loadNames(path).size();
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
    const QString path = name_draw::namesFilePath(dir.path());
    if (!writeNamesFile(path, ahmad1256)) {
        return 1;
    }
    bool ok = benchLoad(path);
    ok = benchAppend(path, ahmad1256, sara1256, "Windows-1256") && ok;
    QFile::remove(path);
    ok = benchAppend(path, ahmadUtf8, saraUtf8, "UTF-8") && ok;
    return ok ? 0 : 1;
}
