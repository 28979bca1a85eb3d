// The number draw as an operator runs it: the real program in a folder of
// its own, on the real display, driven by mouse clicks and keystrokes.
#include "common/fonts.h"
#include "tests/end_to_end/desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <optional>
#include <vector>

using namespace end_to_end;

namespace {

// The numbers' colour: the system's tooltip back.
const QColor NumberInk(0xFF, 0xFF, 0xDC);

// Where a person finds the controls in the window's inner area; the window
// places them in twips, unmirrored.
class NumberWindowSpots
{
public:
    explicit NumberWindowSpots(const QRect &inner) : m_inner(inner), m_tpp(twipsPerPixel()) {}

    QPoint chooseButton() const { return centreOf(5280, 3120, 1095, 495); }
    QPoint maximumBox() const { return centreOf(2760, 1560, 1215, 495); }
    // Where the number stands: around the label, which centres itself on
    // its place as its caption changes.
    QRect number() const { return box(1900, 2400, 3300, 1900); }
    QRect window() const { return m_inner; }

private:
    QRect box(double x, double y, double w, double h) const
    {
        return QRect(m_inner.topLeft() + QPoint(int(x / m_tpp), int(y / m_tpp)),
                     QSize(int(w / m_tpp), int(h / m_tpp)));
    }
    QPoint centreOf(double x, double y, double w, double h) const
    {
        return box(x, y, w, h).center();
    }

    QRect m_inner;
    double m_tpp;
};

// Which pixels of a picture are ink.
struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    Mask(int w, int h) : width(w), height(h), ink(std::size_t(w) * std::size_t(h), false) {}
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y) * width + x];
    }
    void set(int x, int y) { ink[std::size_t(y) * width + x] = true; }
};

// The pixels of the area in the numbers' colour that were not so before the
// draw (the background picture has light specks of its own).
Mask inkMask(const QImage &shot, const QImage &before)
{
    Mask mask(shot.width(), shot.height());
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
    return top < 0 || left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

Mask digitMask(int digit)
{
    QFont font = common::makeFont(QStringLiteral("Arial"), 72, true);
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
    return either ? double(both) / either : 0;
}

// The digit that the ink shows, or 0 when it matches none of 1 to 9 well.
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
        if (score > bestScore) {
            best = digit;
            bestScore = score;
        }
    }
    qInfo("the number reads as %d (%.0f%% of its pixels agree)", best, 100 * bestScore);
    return bestScore > 0.6 ? best : 0;
}

} // namespace

// One run of the program, in a folder of its own: every case starts its own,
// so that none depends on what an earlier one left on the screen.
struct NumberRun
{
    ProgramRun run{QStringLiteral("number")};
    QString window;
    QRect inner;
    QRect frame;
    QImage beforeDraw;
};

// Starts the program and waits until its window stands centred and drawn.
void startNumber(NumberRun &n)
{
    QVERIFY2(QFile::exists(n.run.filePath("number")), "the build has no number program");
    QVERIFY(n.run.start(n.run.filePath("number")));
    const WindowInfo window = n.run.waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    n.window = window.id;
    // The window manager may still be placing it.
    QVERIFY(waitFor(
        [&] {
            n.inner = windowGeometry(n.window);
            const QPoint off = n.inner.center() - QRect(QPoint(), screenSize()).center();
            return off.manhattanLength() < 40;
        },
        10000));
    QVERIFY2(waitFor(
                 [&] {
                     const QImage shot = grabScreen(n.inner);
                     return shareOfColour(shot, shot.rect(), Qt::black, 10) < 0.1;
                 },
                 20000),
             "the window was not drawn");
    n.frame = frameGeometry(n.window);
    n.beforeDraw = grabScreen(NumberWindowSpots(n.inner).number());
}

// Types the maximum into its box and clicks "اختر".
void drawUpTo(const NumberWindowSpots &spots, const QString &maximum)
{
    clickAt(spots.maximumBox());
    typeText(maximum);
    clickAt(spots.chooseButton());
}

class TestEndToEndNumber : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsCentred();
    void anEmptyMaximumBringsUpTheMessage();
    void aDrawOfSevenLeavesOneNumber();
    void closingDuringTheNoiseEndsTheProgram();

private:
    std::optional<NumberRun> m_run;
};

void TestEndToEndNumber::init()
{
    m_run.emplace();
    startNumber(*m_run);
}

void TestEndToEndNumber::cleanup()
{
    m_run.reset();
}

void TestEndToEndNumber::startsCentred()
{
    const NumberRun &n = *m_run;
    saveScreenshot(grabScreen(n.frame), QStringLiteral("number_start"));
}

void TestEndToEndNumber::anEmptyMaximumBringsUpTheMessage()
{
    const NumberRun &n = *m_run;
    const NumberWindowSpots spots(n.inner);
    clickAt(spots.chooseButton());
    WindowInfo message;
    QVERIFY2(waitFor(
                 [&] {
                     for (const WindowInfo &w : windowsOf(n.run.pid())) {
                         if (w.id != n.window) {
                             message = w;
                             return true;
                         }
                     }
                     return false;
                 },
                 10000),
             "no message came up");
    // Its text and OK button drawn before the picture is taken.
    QVERIFY2(waitFor(
                 [&] {
                     const QImage shot = grabScreen(windowGeometry(message.id));
                     return !shot.isNull() && shareOfColour(shot, shot.rect(), Qt::black, 10) < 0.1;
                 },
                 10000),
             "the message was not drawn");
    QVERIFY(!waitUntilStill(windowGeometry(message.id), 200, 10000).isNull());
    saveScreenshot(grabScreen(n.frame), QStringLiteral("number_message"));

    pressKey(QStringLiteral("Return"));
    QVERIFY2(waitFor([&] { return windowsOf(n.run.pid()).size() == 1; }, 10000),
             "Enter did not close the message");
    QCOMPARE(windowsOf(n.run.pid()).first().id, n.window);
}

void TestEndToEndNumber::aDrawOfSevenLeavesOneNumber()
{
    const NumberRun &n = *m_run;
    const NumberWindowSpots spots(n.inner);
    QElapsedTimer clock;
    drawUpTo(spots, QStringLiteral("7"));
    clock.start();

    // The noise and the numbers run for about one and a half seconds, then
    // everything stands still.
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != n.beforeDraw; }, 5000));
    QVERIFY(waitFor([&] { return clock.elapsed() > 700; }, 5000));
    saveScreenshot(grabScreen(n.frame), QStringLiteral("number_draw"));
    const QImage last = waitUntilStill(spots.number(), 250, 10000);
    QVERIFY2(!last.isNull(), "the window did not come to rest after the draw");
    const qint64 elapsed = clock.elapsed();
    qInfo("the draw came to rest about %lld ms after the click", elapsed);
    QVERIFY2(elapsed > 1300, qPrintable(QString::number(elapsed)));
    saveScreenshot(grabScreen(n.frame), QStringLiteral("number_result"));

    const int number = readDigit(last, n.beforeDraw);
    QVERIFY2(number >= 1 && number <= 7, qPrintable(QString::number(number)));
}

void TestEndToEndNumber::closingDuringTheNoiseEndsTheProgram()
{
    NumberRun &n = *m_run;
    const NumberWindowSpots spots(n.inner);
    drawUpTo(spots, QStringLiteral("7"));
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != n.beforeDraw; }, 5000));

    // Alt+F4 asks the window manager to close the window, as its title
    // bar's close button does.
    QElapsedTimer clock;
    clock.start();
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(n.run.waitForExit(5000), "the program did not end when its window was closed");
    qInfo("the program ended %lld ms after the close", clock.elapsed());
    QVERIFY(n.run.endedWithStatusZero());
}

END_TO_END_MAIN(TestEndToEndNumber)

#include "tst_e2e_number.moc"
