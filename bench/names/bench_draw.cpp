// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The pace of a whole draw of the names program, through its draw button, with the main
// window's blink ticking all along: how long the draw window stays up against the ideal 4 s,
// and how fast the spinner steps against the ideal 10 a second.
#include "bench/names/names_window_bench.h"
#include "bench/support/report.h"
#include "names/draw_window.h"
#include "names/main_window.h"
#include "toolkit/form_ref.h"
#include "values/random_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int Draws = 5;

// The program's own random source, with a note of when each value is taken: every spinner
// step takes one.
class TimedRandom final : public values::RandomSource
{
public:
    void seedFromClock() override { m_source.seedFromClock(); }
    double next() override
    {
        if (onNext) {
            onNext();
        }
        return m_source.next();
    }

    std::function<void()> onNext;

private:
    values::StdRandomSource m_source;
};

struct Draw
{
    double durationMs = 0;
    double stepsPerSecond = 0;
    int blinks = 0;
};

Draw runDraw(names::MainWindow &form, TimedRandom &random)
{
    QElapsedTimer clock;
    QList<qint64> steps;
    // The winner comes from the draw's own seed: every value taken while the
    // draw window is up is a spinner step.
    random.onNext = [&] {
        if (toolkit::loadedForm<names::DrawWindow>()) {
            steps.append(clock.nsecsElapsed());
        }
    };
    Draw draw;
    bool blinkWas = form.congratulationLine.isVisible();
    QEventLoop loop;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form.congratulationLine.isVisible() != blinkWas) {
            blinkWas = !blinkWas;
            ++draw.blinks;
        }
        if (!toolkit::loadedForm<names::DrawWindow>()) {
            draw.durationMs = double(clock.nsecsElapsed()) / 1e6;
            loop.quit();
        }
    });
    clock.start();
    form.drawButton.click();
    watch.start();
    loop.exec();
    random.onNext = {};

    if (steps.size() > 1) {
        draw.stepsPerSecond = double(steps.size() - 1) * 1e9 / double(steps.last() - steps.first());
    }
    return draw;
}

bool within(const char *figure, double value, double ideal, const char *unit, double band)
{
    const double ratio = value / ideal;
    const bool ok = std::abs(ratio - 1.0) <= band;
    std::printf("%-58s %10.3f %-3s = %6.3f x the ideal (%.3f %s); limit 1 +- %.2f: %s\n", figure,
                value, unit, ratio, ideal, unit, band, ok ? "ok" : "OVER");
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TimedRandom random;
    benchsupport::NamesWindowBench bench(app, "Ahmad\r\nSara\r\nAli\r\n", random);
    if (!bench.isValid()) {
        return 1;
    }
    names::MainWindow &form = bench.form();
    benchsupport::waitMs(500);

    QList<double> durations;
    QList<double> rates;
    QList<double> blinks;
    for (int i = 0; i < Draws; ++i) {
        const Draw d = runDraw(form, random);
        durations.append(d.durationMs);
        rates.append(d.stepsPerSecond);
        blinks.append(d.blinks);
        benchsupport::waitMs(300);
    }
    std::printf("%d draws; blink changes per draw: median %.0f (one every 200 ms: 20)\n", Draws,
                benchsupport::median(blinks));
    bool ok = within("draw window up, click to unload (median)", benchsupport::median(durations),
                     4000.0, "ms", 0.03);
    ok = within("spinner steps per second (median)", benchsupport::median(rates), 10.0, "/s",
                0.05) &&
         ok;
    ok = within("blink changes during a draw (median)", benchsupport::median(blinks), 20.0, "",
                0.10) &&
         ok;
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1); // as the program ends: without tearing the windows down
}
