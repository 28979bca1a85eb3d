// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The names list as the hall sees it: whole rows only, numbers in their own
// left-to-right order inside the right-to-left list, and marked rows drawn
// paler, in their places.
#include "tests/support/ink.h"
#include "toolkit/list/list_model.h"
#include "toolkit/list/rows_view.h"

#include <QApplication>
#include <QPixmap>
#include <QStringListModel>
#include <QTest>

// Draws a RowsView and judges it by its pixels, not by its state. Each test sets the direction and
// font before it reads rowHeight, sizes the view in rows, waits until it is exposed, and grabs the
// viewport as RGB32 so that pixels compare directly with the palette's colours. Rows are then
// found in the picture by multiples of the row height, counted from the top.
class TestRowsViewRows : public QObject
{
    Q_OBJECT

private slots:
    void theLastRowIsWholeOrNotThere_data();
    void theLastRowIsWholeOrNotThere();
    void aNumberReadsLeftToRight();
    void aMarkedRowIsDrawnPalerInItsPlace();
};

void TestRowsViewRows::theLastRowIsWholeOrNotThere_data()
{
    QTest::addColumn<double>("rowsHigh");
    QTest::newRow("a third of a row left") << 5.33;
    QTest::newRow("half a row") << 5.5;
    QTest::newRow("nearly a whole row") << 5.9;
    QTest::newRow("whole rows") << 6.0;
}

void TestRowsViewRows::theLastRowIsWholeOrNotThere()
{
    QFETCH(double, rowsHigh);
    QStringList names;
    // Far more names than fit, so there is always a next row that could show up cut at the bottom.
    for (int i = 0; i < 40; ++i) {
        // The vowel marks put ink above and below the letters, closer to the row's edges.
        names.append(QStringLiteral("جِيم غَيْن يَاء %1").arg(i));
    }
    QStringListModel model(names);
    toolkit::RowsView view(model, nullptr);
    view.setLayoutDirection(Qt::RightToLeft);
    QFont font = view.font();
    font.setPointSize(12);
    font.setBold(true);
    view.setFont(font);
    view.show();
    // The widget's height includes its frame; adding this back gives the viewport the wanted
    // height. With rows 20 pixels high, 5.33 rows make a viewport of 106 pixels: five whole rows
    // and a strip of 6.
    const int frame = view.height() - view.viewport()->height();
    view.resize(200, int(view.rowHeight() * rowsHigh) + frame);
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb back = view.palette().color(QPalette::Base).rgb();
    const auto isInk = [back](QRgb pixel) { return pixel != back; };
    const int whole = view.viewport()->height() / view.rowHeight();
    // Makes sure the sizing worked before the picture is judged: 5.9 must still count as five
    // rows.
    QCOMPARE(whole, int(rowsHigh));
    // The whole rows have their names, and below them nothing is cut.
    QVERIFY(
        testsupport::hasInk(shot, (whole - 1) * view.rowHeight(), whole * view.rowHeight(), isInk));
    // Any pixel that isn't the background colour counts, so even the faint edge of a cut letter
    // fails.
    QVERIFY(!testsupport::hasInk(shot, whole * view.rowHeight(), shot.height(), isInk));
}

void TestRowsViewRows::aNumberReadsLeftToRight()
{
    QStringListModel model({QStringLiteral("-2"), QStringLiteral("-3 علي")});
    toolkit::RowsView view(model, nullptr);
    view.setLayoutDirection(Qt::RightToLeft);
    QFont font = view.font();
    font.setPointSize(24);
    view.setFont(font);
    view.resize(300, view.rowHeight() * 3 + 4);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QRgb back = view.palette().color(QPalette::Base).rgb();
    const auto isInk = [back](QRgb pixel) { return pixel != back; };
    const QImage rows = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Only the first row, "-2", is examined. Laid out right to left, the sign would land to the
    // right of the digit, so the leftmost stroke tells the two orders apart.
    const QImage number = rows.copy(0, 0, rows.width(), view.rowHeight());
    // Still against the list's right edge, as every row of a right-to-left list.
    QVERIFY(testsupport::hasInk(number.copy(number.width() - 12, 0, 12, number.height()), 0,
                                number.height(), isInk));
    // The leftmost stroke is the minus sign: a short bar, not a digit.
    QVERIFY(testsupport::startsWithABar(number, isInk));
}

void TestRowsViewRows::aMarkedRowIsDrawnPalerInItsPlace()
{
    toolkit::ListModel model;
    model.append(QStringList{QStringLiteral("علي"), QStringLiteral("سارة"), QStringLiteral("عمر")});
    toolkit::RowsView view(model, nullptr);
    view.setLayoutDirection(Qt::RightToLeft);
    QFont font = view.font();
    font.setPointSize(16);
    view.setFont(font);
    view.resize(300, view.rowHeight() * 4 + 4);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRgb text = view.palette().color(QPalette::Text).rgb();
    // Matches only pixels in the full text colour, such as the core of a stroke; a paler row has
    // none of them, yet still has ink.
    const auto isText = [text](QRgb pixel) { return pixel == text; };
    const QRgb back = view.palette().color(QPalette::Base).rgb();
    const auto isInk = [back](QRgb pixel) { return pixel != back; };
    // Grabs the view afresh at each call, so the retrying checks below see the current drawing and
    // not an old picture.
    const auto row = [&view](int r) {
        const QImage rows = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return rows.copy(0, r * view.rowHeight(), rows.width(), view.rowHeight());
    };
    // Without this the later absence of full-colour pixels would prove nothing: thin strokes might
    // never have had any.
    QVERIFY(testsupport::hasInk(row(1), 0, view.rowHeight(), isText));

    // Marks count from zero, so this is the middle name, with an unmarked neighbour on either
    // side.
    model.setMarks({1}, QStringLiteral("خارج السحب"));
    QTRY_VERIFY(!testsupport::hasInk(row(1), 0, view.rowHeight(), isText));
    // Paler must not mean gone: the name is still drawn in its row.
    QVERIFY(testsupport::hasInk(row(1), 0, view.rowHeight(), isInk));
    QVERIFY(testsupport::hasInk(row(0), 0, view.rowHeight(), isText));
    QVERIFY(testsupport::hasInk(row(2), 0, view.rowHeight(), isText));

    // An empty set of marks takes the old ones away, and the row must get its full colour back.
    model.setMarks({}, QStringLiteral("خارج السحب"));
    QTRY_VERIFY(testsupport::hasInk(row(1), 0, view.rowHeight(), isText));
}

QTEST_MAIN(TestRowsViewRows)
#include "tst_rows_view_rows.moc"
