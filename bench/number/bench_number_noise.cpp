// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The pixel noise of a real draw against a bare loop in the same run: dots per
// second, repaints per second while the dots come, and the pace of tickTimer's
// 31 ticks during the noise.
#include "app/application.h"
#include "bench/support/paint_counter.h"
#include "bench/support/report.h"
#include "number/number_window.h"
#include "record/draw_record.h"
#include "toolkit/message_box.h"
#include "toolkit/program_end.h"
#include "values/random_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// A window that only shows an image, repainted from a 16 ms timer.
class BareWindow final : public QWidget
{
public:
    BareWindow()
    {
        resize(446, 344);
        image.fill(Qt::transparent);
    }
    QImage image{446, 344, QImage::Format_ARGB32_Premultiplied};
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).drawImage(0, 0, image);
    }
};

struct LoopFigures
{
    double dotsPerSecond = 0;
    double paintsPerSecond = 0;
};

// Sets one pixel, then pumps events, for as long as a draw lasts.
LoopFigures bareLoop(BareWindow &window, qint64 durationMs)
{
    QTimer repaint;
    repaint.setInterval(16);
    QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.update(); });
    repaint.start();
    const int paintsBefore = window.paints;
    QElapsedTimer clock;
    clock.start();
    qint64 dots = 0;
    quint32 seed = 1;
    while (clock.elapsed() < durationMs) {
        for (int i = 0; i < 64; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = int((seed >> 8) % 446);
            const int y = int((seed >> 16) % 344);
            reinterpret_cast<QRgb *>(window.image.scanLine(y))[x] = 0xFF000000u | seed;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ++dots;
        }
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return {double(dots) / seconds, (window.paints - paintsBefore) / seconds};
}

struct DrawFigures
{
    double dotsPerSecond = 0;
    double paintsPerSecond = 0;
    double ticksMs = 0; // from the click to the 31st tick of tickTimer
};

struct DrawWatch
{
    QElapsedTimer clock;
    qint64 dots = 0;
    qint64 firstDotNs = -1;
    qint64 endedNs = -1;
    int paintsAtFirstDot = 0;
};

DrawFigures realDraw(number::NumberWindow &form, const benchsupport::PaintCounter &counter,
                     DrawWatch &watch)
{
    watch = {};
    form.maximumBox.setText(QStringLiteral("7"));
    watch.clock.start();
    form.chooseButton.click();
    while (watch.endedNs < 0 || form.noiseTimer.isRunningHandler()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // The loop starts with noiseTimer's first tick, 50 ms after the click.
    const double seconds = double(watch.endedNs - watch.firstDotNs) / 1e9;
    return {double(watch.dots) / seconds, (counter.paints - watch.paintsAtFirstDot) / seconds,
            double(watch.endedNs) / 1e6};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::setUpApplication(app, QStringLiteral("number"));

    values::StdRandomSource random;
    toolkit::ModalMessageBox messages;
    record::SystemSeedSource seeds;
    QTemporaryDir folder;
    record::DrawRecorder recorder(record::drawRecordPath(folder.path()));
    DrawWatch watch;
    const benchsupport::PaintCounter *counter = nullptr;
    // The program's own pump after every dot, counted on the way.
    number::NumberWindow form({random, messages, seeds, recorder, [&] {
                                   if (watch.dots++ == 0) {
                                       watch.firstDotNs = watch.clock.nsecsElapsed();
                                       watch.paintsAtFirstDot = counter->paints;
                                   }
                                   toolkit::doEvents();
                                   if (watch.endedNs < 0 && !form.tickTimer.isEnabled()) {
                                       watch.endedNs = watch.clock.nsecsElapsed();
                                   }
                               }, nullptr});
    counter = new benchsupport::PaintCounter(&form);
    form.load();
    form.showForm();
    BareWindow bare;
    bare.move(form.pos() + QPoint(0, 420));
    bare.show();
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }

    // Each draw is paired with a bare loop right before it, so that a change
    // in the machine's load touches both figures of a pair alike.
    const int rounds = 9;
    QList<double> bareDots, barePaints, drawDots, drawPaints, drawTicks, pairRatios;
    for (int i = 0; i < rounds; ++i) {
        const LoopFigures b = bareLoop(bare, 1550);
        bareDots.append(b.dotsPerSecond);
        barePaints.append(b.paintsPerSecond);
        const DrawFigures d = realDraw(form, *counter, watch);
        drawDots.append(d.dotsPerSecond);
        drawPaints.append(d.paintsPerSecond);
        drawTicks.append(d.ticksMs);
        pairRatios.append(b.dotsPerSecond / d.dotsPerSecond);
    }
    using benchsupport::median;
    std::printf("real loop %.0f dots/s, %.1f repaints/s; bare loop %.0f dots/s, %.1f repaints/s "
                "(medians of %d draws)\n",
                median(drawDots), median(drawPaints), median(bareDots), median(barePaints), rounds);

    bool ok = true;
    // Time per dot, so that a lower figure is better: 1.25 x is 0.8 x the rate.
    const double ratio = median(pairRatios);
    ok &= benchsupport::reportRatio("time per dot of the draw's noise loop (median pair)",
                                    ratio * 1e6 / median(bareDots), "bare pixel-and-pump loop",
                                    1e6 / median(bareDots), "us", 1.25);
    ok &= benchsupport::reportRatio("time between repaints during the noise",
                                    1000 / median(drawPaints), "50 repaints a second", 20.0, "ms",
                                    1.0);
    benchsupport::reportRatio("  the same against the bare loop's repaints",
                              1000 / median(drawPaints), "bare loop, 16 ms repaint timer",
                              1000 / median(barePaints), "ms", 1.25);
    ok &= benchsupport::reportRatio("click to tickTimer's 31st tick during the noise",
                                    median(drawTicks), "ideal 31 x 50 ms", 1550.0, "ms", 1.02);
    std::printf("  slowest draw: %.1f ms\n", *std::max_element(drawTicks.begin(), drawTicks.end()));
    return ok ? 0 : 1;
}
