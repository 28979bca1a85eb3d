// A name typed into the names program's main window over ten million names
// in UTF-8, just after another program has changed the file: the longest
// time the window's thread stands still, from the Enter until the name is in
// the file, against the same with the file as the program left it, in turns.
#include "bench/names/names_window_bench.h"
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Names = 10'000'000;
constexpr int Rounds = 5;

// Types the name and presses Enter with a watch on the window's thread
// looking every millisecond; returns the longest gap between two looks until
// the file has grown by the name, or -1 when it does not within 10 s.
double longestStall(names::MainWindow &form, const QString &path, const QString &name)
{
    const qint64 before = QFile(path).size();
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    QEventLoop loop;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) {
            longest = std::max(longest, now - last);
        }
        last = now;
        if (QFile(path).size() > before || now > 10'000'000'000) {
            loop.quit();
        }
    });
    form.entryBox.setText(name);
    QTimer::singleShot(20, [&form] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(form.entryBox.lineEdit(), &press);
    });
    clock.start();
    watch.start();
    loop.exec();
    if (QFile(path).size() == before) {
        return -1;
    }
    // A few more looks, in case the window stands still after the write.
    benchsupport::waitMs(50);
    return double(longest) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    values::StdRandomSource random;
    benchsupport::NamesWindowBench bench(
        app, benchsupport::numberedNamesFile(Names, names::TextEncoding::Utf8), random);
    if (!bench.isValid()) {
        return 1;
    }
    names::MainWindow &form = bench.form();
    form.entryToggle.click();
    benchsupport::waitMs(3000);
    QList<double> changed;
    QList<double> unchanged;
    for (int round = 0; round < Rounds; ++round) {
        QFile outside(bench.namesFile());
        if (!outside.open(QIODevice::Append) ||
            outside.write(QStringLiteral("من خارج البرنامج %1\r\n").arg(round).toUtf8()) < 0) {
            return 1;
        }
        outside.close();
        changed.append(
            longestStall(form, bench.namesFile(), QStringLiteral("بعد تغيير %1").arg(round)));
        unchanged.append(
            longestStall(form, bench.namesFile(), QStringLiteral("اسم %1").arg(round)));
        if (changed.last() < 0 || unchanged.last() < 0) {
            std::printf("a typed name did not reach the file\n");
            std::_Exit(1);
        }
    }
    const bool ok = benchsupport::reportWithin(
        "longest stall, a name typed after an outside change, 10000000 names",
        *std::max_element(changed.cbegin(), changed.cend()), "the same with the file unchanged",
        *std::max_element(unchanged.cbegin(), unchanged.cend()), "ms", 50);
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1); // as the program ends: without tearing the windows down
}
