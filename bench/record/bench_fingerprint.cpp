// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// What the list's fingerprint costs at a draw: ten million names read from a
// names file in Windows-1256 and in UTF-8, against `sha256sum` of the same
// bytes (the UTF-8 of the list, a line feed after each name), in turns in the
// same run. The program takes it on the record's writer thread, never on the
// window's. For reference, a million names against the toolkit's own SHA-256.
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
#include "record/draw_record.h"
#include "values/packed_texts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int Most = 10'000'000;
constexpr int Many = 1'000'000;
constexpr int Runs = 7;

// The fingerprint as it was taken before: the same bytes, the toolkit's hash.
QString toolkitFingerprint(const values::PackedTexts &names)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    names.forEachUtf8(0, names.count(), [&hash](QByteArrayView bytes) { hash.addData(bytes); });
    return QString::fromLatin1(hash.result().toHex());
}

// `sha256sum` of the file, as a whole process.
QString systemSha256(const QString &path)
{
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), {path});
    sum.waitForFinished(-1);
    return QString::fromLatin1(sum.readAllStandardOutput().left(64));
}

struct Medians
{
    double ours = 0;
    double theirs = 0;
};

// The two run in turns, Runs times each: their median times, or nothing when
// their answers differ.
std::optional<Medians> inTurns(const std::function<QString()> &ours,
                               const std::function<QString()> &theirs)
{
    QList<double> oursMs;
    QList<double> theirsMs;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QString answer = ours();
        oursMs.append(benchsupport::msSince(clock));
        clock.restart();
        const bool same = theirs() == answer;
        theirsMs.append(benchsupport::msSince(clock));
        if (!same) {
            return std::nullopt;
        }
    }
    return Medians{benchsupport::median(oursMs), benchsupport::median(theirsMs)};
}

bool compare(const QString &what, const values::PackedTexts &names, const QString &dir)
{
    const QString path = dir + QStringLiteral("/list.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    names.forEachUtf8(0, names.count(),
                      [&file](QByteArrayView bytes) { file.write(bytes.data(), bytes.size()); });
    file.close();
    const std::optional<Medians> times =
        inTurns([&names] { return record::listFingerprint(names, names.count()); },
                [&path] { return systemSha256(path); });
    if (!times) {
        std::printf("%s: the fingerprint is not sha256sum's\n", qPrintable(what));
        return false;
    }
    return benchsupport::reportRatio(QStringLiteral("the fingerprint of %1").arg(what), times->ours,
                                     "sha256sum of the same bytes", times->theirs, "ms", 1.5);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bool ok = dir.isValid();
    ok = ok &&
         compare("10,000,000 names, Windows-1256",
                 benchsupport::numberedNames(Most, names::TextEncoding::Windows1256), dir.path());
    ok = compare("10,000,000 names, UTF-8",
                 benchsupport::numberedNames(Most, names::TextEncoding::Utf8), dir.path()) &&
         ok;

    const values::PackedTexts many = benchsupport::numberedNames(Many);
    const std::optional<Medians> times =
        inTurns([&many] { return record::listFingerprint(many, many.count()); },
                [&many] { return toolkitFingerprint(many); });
    if (!times) {
        std::printf("the two fingerprints differ\n");
        return 1;
    }
    benchsupport::reportReference("the fingerprint of 1,000,000 names", times->ours,
                                  "the same bytes through the toolkit's SHA-256", times->theirs,
                                  "ms");
    return ok ? 0 : 1;
}
