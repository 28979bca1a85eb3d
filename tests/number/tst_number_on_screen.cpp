// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The result of a draw as the display shows it: whole, between the buttons,
// read left to right, and the buttons as they were.
#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "tests/end_to_end/desktop.h"
#include "tests/number/number_window_parts.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/ink.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/program_end.h"
#include "values/values.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using end_to_end::grabScreen;
using number::NumberWindow;

namespace {

// The widget's rectangle in screen coordinates, as grabScreen needs it; geometry() would be
// relative to the parent.
QRect onScreen(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The label's letters alone, on nothing.
QImage inkOf(QLabel *label)
{
    QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the label's background out, so a pixel that
    // is not transparent belongs to a letter.
    label->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

} // namespace

class TestNumberOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theResultStaysWholeBetweenTheButtons_data();
    void theResultStaysWholeBetweenTheButtons();
    void theFrameIsCentredOnTheScreen();
};

void TestNumberOnScreen::theFrameIsCentredOnTheScreen()
{
    testsupport::NumberWindowParts parts;
    NumberWindow form(parts.services());
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window manager's frame comes round the window a moment after it shows.
    QTRY_VERIFY_WITH_TIMEOUT(form.frameGeometry().size() != form.size(), 3000);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Retried, because the window can still move while its frame is being added. The two pixels
    // allowed, across and down together, cover the rounding of centres when one size is odd and
    // the other even.
    QTRY_VERIFY2_WITH_TIMEOUT((form.frameGeometry().center() - centre).manhattanLength() <= 2,
                              qPrintable(QStringLiteral("frame centre %1,%2, screen %3,%4")
                                             .arg(form.frameGeometry().center().x())
                                             .arg(form.frameGeometry().center().y())
                                             .arg(centre.x())
                                             .arg(centre.y())),
                              3000);
}

void TestNumberOnScreen::initTestCase()
{
    // A skip in initTestCase leaves out all the tests of the class, not just this function.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs the X display that ./test starts");
    }
    // The end sequence is replaced by one that does nothing, so ending the program from a window
    // does not take the test process with it.
    toolkit::setEndSequence([](int) {});
}

void TestNumberOnScreen::theResultStaysWholeBetweenTheButtons_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QByteArray>("seed");
    QTest::addColumn<bool>("fullSize");
    // The result, the 30th number, comes from the draw's seed: one that gives
    // the widest number of the maximum, or the one the row is about.
    const QByteArray top = testsupport::seedForFraction(0.99999, 1.0);
    // fullSize tells whether the result is expected to keep the 72 point font. The short results
    // keep it and the long ones must be shown smaller.
    QTest::newRow("7") << "7" << testsupport::seedForNumber(7, 7) << true;
    QTest::newRow("99999") << "99999" << top << false;
    QTest::newRow("9999999999") << "9999999999" << top << false;
    // The number is the maximum times a fraction, plus 1, with the decimals cut off. For -5 a
    // fraction just under 1 gives about -3.99 and so -3, the lowest result; a fraction of 0.3
    // gives -0.5 and so 0.
    QTest::newRow("-5") << "-5" << testsupport::seedForNumber(-5, -3) << true;
    QTest::newRow("-5 gives 0") << "-5" << testsupport::seedForNumber(-5, 0) << true;
    QTest::newRow("1e308") << "1e308" << testsupport::seedForFraction(0.5, 0.6) << false;
    // Sixteen digits, each of them shown.
    QTest::newRow("2^53") << "9007199254740992" << top << false;
}

void TestNumberOnScreen::theResultStaysWholeBetweenTheButtons()
{
    QFETCH(QString, maximum);
    QFETCH(QByteArray, seed);
    QFETCH(bool, fullSize);
    // The expected caption is worked out from the row alone: the text gives the maximum, the seed
    // gives the deciding value, and the two give the number. It includes the leading space that a
    // number without a minus sign carries.
    const QString shown = values::numberText(record::numberFromDecidingValue(
        values::leadingNumber(maximum), record::decidingValue(seed)));

    testsupport::NumberWindowParts parts;
    // The 30th number takes this seed, so the result that stays is known in advance although the
    // 29 before it are not checked.
    parts.seeds.setSeeds({seed});
    NumberWindow form(parts.services());
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // As after any earlier draw: "جديد" looks enabled in both pictures.
    form.newButton.setEnabled(true);
    const QList<QPushButton *> buttons{form.chooseButton.button(), form.newButton.button(),
                                       form.exitButton.button()};
    QList<QImage> before;
    // Gives the display time to paint the enabled button before the first pictures are taken.
    QTest::qWait(200);
    for (QPushButton *b : buttons) {
        before.append(grabScreen(onScreen(b)));
    }

    form.maximumBox.setText(maximum);
    form.chooseButton.button()->click();
    // The draw runs on the real timer here, 31 ticks of 50 ms or about 1.6 seconds, so five
    // seconds leave room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!form.tickTimer.isEnabled(), 5000);
    QCOMPARE(form.resultLabel.caption(), shown);
    if (maximum == QLatin1String("9007199254740992")) {
        // Trimmed, because the leading space would make it 17 characters.
        QCOMPARE(shown.trimmed().size(), 16);
        QVERIFY(!shown.contains(u'E'));
    }
    QTest::qWait(100);

    QLabel *number = form.resultLabel.label();
    // geometry() is in the parent's coordinates, the same that the buttons' geometry() and
    // form.rect() are compared in below.
    const QRect result = number->geometry();
    QVERIFY2(form.rect().contains(result), "the result lies inside the window");
    for (QPushButton *b : buttons) {
        QVERIFY2(!result.intersects(b->geometry()), qPrintable(b->text()));
    }
    // sizeHint() is the width the text needs in its present font; a label narrower than that would
    // cut digits off.
    QVERIFY2(number->sizeHint().width() <= result.width(), "every digit in sight");
    QCOMPARE(number->font().pointSizeF() == 72.0, fullSize);

    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton *b = buttons[i];
        // The pictures must match pixel for pixel, so even a stray edge of a digit over a button
        // fails the row.
        QVERIFY2(grabScreen(onScreen(b)) == before[i], qPrintable(b->text()));
        // A click anywhere on the button reaches the button.
        for (const QPoint p : {b->rect().center(), b->rect().topLeft() + QPoint(2, 2),
                               b->rect().bottomRight() - QPoint(2, 2)}) {
            // childAt() returns the topmost child at a point, so a label lying over a button would
            // be found instead, even where it is transparent. The corners are taken two pixels in,
            // clear of the very edge.
            QCOMPARE(form.childAt(b->mapTo(&form, p)), b);
        }
    }

    // Read left to right: a minus sign stands left of the digits.
    const auto isInk = [](QRgb pixel) { return qAlpha(pixel) > 128; };
    // Half-transparent pixels at the edges of letters do not count as ink, so the bar of a minus
    // sign keeps a clear shape.
    QCOMPARE(testsupport::startsWithABar(inkOf(number), isInk), shown.startsWith(u'-'));

    const QScreen *screen = QGuiApplication::primaryScreen();
    // The row's name and the screen size are part of the file name, so rows and displays do not
    // overwrite each other's pictures.
    grabScreen(form.frameGeometry())
        .save(QStringLiteral(DRAW_SCREENSHOT_DIR "/number_on_screen_%1_%2x%3.png")
                  .arg(QString::fromLatin1(QTest::currentDataTag()))
                  .arg(screen->size().width())
                  .arg(screen->size().height()));
}

QTEST_MAIN(TestNumberOnScreen)
#include "tst_number_on_screen.moc"
