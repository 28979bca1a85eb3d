// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// A long evening with a million names, in the names program's own main window
// with the real sound, record and seeds: the memory and the threads after 200
// whole draws against after 10 (each draw's timers fired at once, so that the
// evening takes seconds).
#include "bench/names/names_window_bench.h"
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
#include "names/draw_window.h"
#include "toolkit/form_ref.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include <unistd.h>

namespace {

constexpr int Names = 1'000'000;
constexpr int Early = 10;
constexpr int Late = 200;

struct Use
{
    double residentMb = 0;
    int threads = 0;
};

Use use()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    Use now;
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1) {
            now.residentMb =
                double(fields.at(1).toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0;
        }
    }
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    now.threads = int(tasks.size());
    if (qEnvironmentVariableIsSet("BENCH_THREAD_NAMES")) {
        for (const QString &task : tasks) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (comm.open(QIODevice::ReadOnly)) {
                std::printf("%s ", comm.readAll().trimmed().constData());
            }
        }
        std::printf("\n");
    }
    return now;
}

// One draw as the operator makes it, its window's time passed at once.
bool draw(names::MainWindow &form)
{
    form.drawButton.click();
    names::DrawWindow *window = toolkit::loadedForm<names::DrawWindow>();
    if (!window) {
        return false;
    }
    for (int step = 0; step < 5; ++step) {
        window->stepTimer.fire();
    }
    window->armTimer.fire();
    window->closeTimer.fire();
    // The sound begins, the winner blinks, the row is written.
    benchsupport::waitMs(30);
    return toolkit::loadedForm<names::DrawWindow>() == nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    values::StdRandomSource random;
    benchsupport::NamesWindowBench bench(
        app, benchsupport::numberedNamesFile(Names, names::TextEncoding::Windows1256), random);
    if (!bench.isValid()) {
        return 1;
    }
    names::MainWindow &form = bench.form();
    benchsupport::waitMs(1000);
    Use early;
    for (int done = 0; done < Late; ++done) {
        if (!draw(form)) {
            std::printf("draw %d did not end\n", done + 1);
            std::_Exit(1);
        }
        if (done + 1 == Early) {
            benchsupport::waitMs(500);
            early = use();
        }
    }
    benchsupport::waitMs(500);
    const Use late = use();
    bool ok = benchsupport::reportAbove(QStringLiteral("memory after %1 draws").arg(Late),
                                        late.residentMb, QStringLiteral("after %1").arg(Early),
                                        early.residentMb, "MB", 1.0);
    ok = benchsupport::reportAbove(QStringLiteral("threads after %1 draws").arg(Late), late.threads,
                                   QStringLiteral("after %1").arg(Early), early.threads, "", 0) &&
         ok;
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1); // as the program ends: without tearing the windows down
}
