// What the list's fingerprint costs at a draw with a million names, through
// the system's crypto library, against the same bytes through the toolkit's
// own SHA-256, in turns in the same run.
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
#include "record/draw_record.h"
#include "values/packed_texts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Names = 1000000;
constexpr int Runs = 7;

// The fingerprint as it was taken before: the same bytes, the toolkit's hash.
QString toolkitFingerprint(const values::PackedTexts &names)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk;
    for (qsizetype i = 0; i < names.count(); ++i) {
        chunk += names.at(i).toUtf8();
        chunk += '\n';
        if (chunk.size() > 65536) {
            hash.addData(chunk);
            chunk.clear();
        }
    }
    hash.addData(chunk);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const values::PackedTexts names = benchsupport::numberedNames(Names);
    QList<double> library;
    QList<double> toolkit;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QString ours = record::listFingerprint(names, names.count());
        library.append(benchsupport::msSince(clock));
        clock.restart();
        const QString before = toolkitFingerprint(names);
        toolkit.append(benchsupport::msSince(clock));
        if (ours != before) {
            std::printf("the two fingerprints differ\n");
            return 1;
        }
    }
    const bool ok = benchsupport::reportRatio(
        "the fingerprint of 1,000,000 names (median of 7)", benchsupport::median(library),
        "the same bytes through the toolkit's SHA-256", benchsupport::median(toolkit), "ms", 0.6);
    return ok ? 0 : 1;
}
