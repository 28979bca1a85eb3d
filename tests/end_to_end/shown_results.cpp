// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/end_to_end/shown_results.h"

#include "tests/end_to_end/desktop.h"
#include "toolkit/fonts.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace end_to_end {

namespace {

// The numbers' colour: the system's tooltip back.
const QColor NumberInk(0xFF, 0xFF, 0xDC);

// Which pixels of a picture are ink.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    // The pixels lie row by row, and none is ink at first.
    Mask(int w, int h) : width(w), height(h), ink(std::size_t(w) * std::size_t(h), false) {}
    bool at(int x, int y) const
    {
        // A place outside the picture counts as no ink, so match can walk past the edge of the
        // smaller picture.
        return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y) * width + x];
    }
    // Unlike at, this does not check its place: x and y must lie inside the picture.
    void set(int x, int y) { ink[std::size_t(y) * width + x] = true; }
};

// The pixels of the area in the numbers' colour that were not so before the
// draw (the background picture has light specks of its own).
Mask inkMask(const QImage &shot, const QImage &before)
{
    // The two shots must show the same area, since their pixels are compared place by place.
    Mask mask(shot.width(), shot.height());
    // The limits let in the paler and darker shades near the ink: red and green from 216 up, blue
    // from 171 up. White passes as well, with blue 35 away from the ink's.
    auto isInk = [](QColor c) {
        return std::abs(c.red() - NumberInk.red()) < 40 &&
               std::abs(c.green() - NumberInk.green()) < 40 &&
               std::abs(c.blue() - NumberInk.blue()) < 50;
    };
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (isInk(shot.pixelColor(x, y)) && !isInk(before.pixelColor(x, y))) {
                mask.set(x, y);
            }
        }
    }
    return mask;
}

// The bounds of the mask's rows and columns that hold a few pixels or more,
// so that single dots of the noise fall outside.
QRect inkBounds(const Mask &mask)
{
    auto count = [&mask](int x0, int y0, int dx, int dy, int n) {
        int c = 0;
        for (int i = 0; i < n; ++i) {
            c += mask.at(x0 + i * dx, y0 + i * dy) ? 1 : 0;
        }
        return c;
    };
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < mask.height; ++y) {
        if (count(0, y, 1, 0, mask.width) >= 4) {
            // The first row that qualifies fixes the top, while each later one moves the bottom,
            // so a gap inside the digit does not cut the box short.
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    int left = -1;
    int right = -1;
    for (int x = 0; x < mask.width; ++x) {
        if (count(x, 0, 0, 1, mask.height) >= 4) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    // No row or no column with four pixels gives an empty box, which readDigit takes as no number.
    return top < 0 || left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Draws the digit white on black, large and centred, so that inkBounds can find its box and match
// can compare it with the screen. It needs a running QGuiApplication for the font and the primary
// screen.
Mask digitMask(int digit)
{
    QFont font = toolkit::makeFont(QStringLiteral("Arial"), 72, true);
    // Turns 72 points into pixels at the screen's resolution, as the picture has none of its own
    // to rely on: at 96 dots per inch, 72 * 96 / 72 is 96 pixels.
    font.setPixelSize(qRound(72 * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72));
    QImage image(300, 300, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(digit));
    painter.end();
    Mask mask(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Smoothed edges count as ink from just above half brightness.
            if (qGray(image.pixel(x, y)) > 128) {
                mask.set(x, y);
            }
        }
    }
    return mask;
}

// How well the ink matches a digit drawn in the label's type: the share of
// the pixels of both, aligned at their top-left corners, that agree.
double match(const Mask &mask, const QRect &inkBox, int digit)
{
    const Mask glyph = digitMask(digit);
    const QRect glyphBox = inkBounds(glyph);
    // The larger width and height are walked, so that the part of one shape that sticks out beyond
    // the other counts against the match.
    const int w = std::max(inkBox.width(), glyphBox.width());
    const int h = std::max(inkBox.height(), glyphBox.height());
    int both = 0;
    int either = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QPoint a = inkBox.topLeft() + QPoint(x, y);
            const QPoint b = glyphBox.topLeft() + QPoint(x, y);
            const bool inInk = mask.at(a.x(), a.y());
            const bool inGlyph = glyph.at(b.x(), b.y());
            both += inInk && inGlyph ? 1 : 0;
            either += inInk || inGlyph ? 1 : 0;
        }
    }
    // Places empty in both shapes are left out, or a thin digit would score well on its background
    // alone. With 800 pixels in both and 1000 in either, the score is 0.8.
    return either ? double(both) / either : 0;
}

} // namespace

QImage waitForRest(const QRect &area, int timeoutMs)
{
    return waitUntilStill(area, 250, timeoutMs);
}

int readDigit(const QImage &shot, const QImage &before)
{
    const Mask mask = inkMask(shot, before);
    const QRect bounds = inkBounds(mask);
    if (bounds.isEmpty()) {
        return 0;
    }
    int best = 0;
    double bestScore = 0;
    for (int digit = 1; digit <= 9; ++digit) {
        const double score = match(mask, bounds, digit);
        // Only a strictly better score replaces the best, so the lower digit wins a tie.
        if (score > bestScore) {
            best = digit;
            bestScore = score;
        }
    }
    qInfo("the number reads as %d (%.0f%% of its pixels agree)", best, 100 * bestScore);
    // Some digit nearly always comes out best, so a weak best is refused: 0.55 gives 0, 0.65 gives
    // the digit.
    return bestScore > 0.6 ? best : 0;
}

double winnerWidth(const QString &name)
{
    return QFontMetricsF(toolkit::makeFont(QStringLiteral("Arabic Transparent"), 36, false))
        .horizontalAdvance(name);
}

int inkWidth(const QImage &shot, const QRect &label)
{
    // The ends start crossed, just outside the label, so that a label without green gives 0. For a
    // label from 10 to 19 they start at 20 and 9; ink from 12 to 17 makes them 12 and 17, a width
    // of 6.
    int left = label.right() + 1;
    int right = label.left() - 1;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Green must lead both other colours by more than 60. White leads by 0 and pure green
            // by 255; a smoothed edge halfway between them leads by about 127 and still counts.
            if (c.green() - c.red() > 60 && c.green() - c.blue() > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right >= left ? right - left + 1 : 0;
}

int drawNumberOnScreen(const WindowInfo &window, const QString &maximum, const QString &screenshot)
{
    const QRect inner = waitForCentredWindow(window.id);
    if (inner.isEmpty()) {
        qWarning("the number window was not centred and drawn");
        return -1;
    }
    const NumberWindowSpots spots(inner);
    // Taken before the click and the typing: it is what the draw's first change is told by, and
    // what readDigit takes away from the last shot.
    const QImage before = grabScreen(spots.number());
    clickAt(spots.maximumBox());
    typeText(maximum);
    clickAt(spots.chooseButton());
    // One changed pixel ends this wait, which may be in the middle of the draw; the number is read
    // only after the wait for rest below.
    if (!waitFor([&] { return grabScreen(spots.number()) != before; }, 5000)) {
        qWarning("the draw did not show in the number window");
        return -1;
    }
    const QImage last = waitForRest(spots.number(), 10000);
    if (last.isNull()) {
        qWarning("the window did not come to rest after the draw");
        return -1;
    }
    saveScreenshot(grabScreen(frameGeometry(window.id)), screenshot);
    return readDigit(last, before);
}

qint64 watchTheDrawWindow(const MainWindowSpots &spots, const QString &screenshot)
{
    QElapsedTimer clock;
    if (!waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), LightGreen) > 0.9; },
                 10000)) {
        qWarning("no green draw window");
        return -1;
    }
    // The clock starts when the green is first seen, so the time the window took to come up is not
    // counted.
    clock.start();
    // Lets the draw window stand for a second and a half before its picture is taken.
    waitFor([&] { return clock.elapsed() > 1500; }, 5000);
    saveScreenshot(grabScreen(), screenshot);
    if (!waitFor([&] { return shareOfColour(grabScreen(), spots.openPatch(), DarkBlue) > 0.9; },
                 15000)) {
        qWarning("the main window did not come back after the draw");
        return -1;
    }
    // Read once the main window's blue is back, so it includes the pause and the screenshot above.
    const qint64 shown = clock.elapsed();
    qInfo("the draw window was up for about %lld ms", shown);
    return shown;
}

} // namespace end_to_end
