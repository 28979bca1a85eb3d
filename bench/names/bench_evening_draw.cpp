// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// A click on the draw button of the names program's main window over ten
// million names in an evening of prizes, three winners a draw after thirty
// winners so far: how long the window's thread is held by the click (the
// check of the names left, the pick, the marks in the list, the winners on
// screen), against the same click outside an evening in the same run.
#include "bench/names/names_window_bench.h"
#include "bench/support/numbered_names.h"
#include "bench/support/report.h"
#include "names/draw_window.h"
#include "toolkit/form_ref.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>

namespace {

constexpr int Names = 10'000'000;
constexpr int WinnersBefore = 30;
constexpr int Runs = 5;

QLineEdit *namedBox(QWidget *window, const QString &name)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box->accessibleName() == name) {
            return box;
        }
    }
    return nullptr;
}

// The click alone, then the draw window closed at once.
double clickMs(names::MainWindow &form)
{
    QElapsedTimer clock;
    clock.start();
    form.drawButton.click();
    const double ms = benchsupport::msSince(clock);
    if (names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>()) {
        draw->unload();
    }
    benchsupport::waitMs(20);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    values::StdRandomSource random;
    const QByteArray file = benchsupport::numberedNamesFile(Names, names::TextEncoding::Utf8);
    QList<double> plain;
    {
        benchsupport::NamesWindowBench bench(app, file, random);
        if (!bench.isValid()) {
            return 1;
        }
        names::MainWindow &form = bench.openEntry();
        for (int run = 0; run < Runs; ++run) {
            plain.append(clickMs(form));
        }
    }
    benchsupport::NamesWindowBench bench(app, file, random, nullptr,
                                         benchsupport::NamesWindowBench::Evening::Yes);
    if (!bench.isValid()) {
        return 1;
    }
    names::MainWindow &form = bench.openEntry();
    for (int i = 0; i < WinnersBefore; ++i) {
        clickMs(form);
    }
    QLineEdit *count = namedBox(&form, QStringLiteral("عدد الفائزين"));
    if (!count) {
        std::printf("no count box\n");
        std::_Exit(1);
    }
    count->setText(QStringLiteral("3"));
    QList<double> evening;
    for (int run = 0; run < Runs; ++run) {
        evening.append(clickMs(form));
    }
    const bool ok = benchsupport::reportWithin(
        "a draw click in an evening, 3 winners after 30, 10000000 names",
        benchsupport::median(evening), "the same click outside an evening",
        benchsupport::median(plain), "ms", 600);
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1); // as the program ends: without tearing the windows down
}
