// The names list as the hall sees it: whole rows only, and numbers in their
// own left-to-right order inside the right-to-left list.
#include "common/rows_view.h"

#include <QApplication>
#include <QPixmap>
#include <QStringListModel>
#include <QTest>

namespace {

// The columns, from the left, that hold the text's ink in a band of rows.
QList<int> inkColumns(const QImage &image, int top, int bottom, QRgb back)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if (image.pixel(x, y) != back) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

int inkHeight(const QImage &image, int x0, int x1, int top, int bottom, QRgb back)
{
    int first = bottom;
    int last = top - 1;
    for (int y = top; y < bottom; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (image.pixel(x, y) != back) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    return last >= first ? last - first + 1 : 0;
}

} // namespace

class TestRowsViewRows : public QObject
{
    Q_OBJECT

private slots:
    void theLastRowIsWholeOrNotThere_data();
    void theLastRowIsWholeOrNotThere();
    void aNumberReadsLeftToRight();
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
    for (int i = 0; i < 40; ++i) {
        names.append(QStringLiteral("جِيم غَيْن يَاء %1").arg(i));
    }
    QStringListModel model(names);
    common::RowsView view(model, nullptr);
    view.setLayoutDirection(Qt::RightToLeft);
    QFont font = view.font();
    font.setPointSize(12);
    font.setBold(true);
    view.setFont(font);
    view.show();
    const int frame = view.height() - view.viewport()->height();
    view.resize(200, int(view.rowHeight() * rowsHigh) + frame);
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb back = view.palette().color(QPalette::Base).rgb();
    const int whole = view.viewport()->height() / view.rowHeight();
    QCOMPARE(whole, int(rowsHigh));
    // The whole rows have their names, and below them nothing is cut.
    QVERIFY(!inkColumns(shot, (whole - 1) * view.rowHeight(), whole * view.rowHeight(), back)
                 .isEmpty());
    QVERIFY(inkColumns(shot, whole * view.rowHeight(), shot.height(), back).isEmpty());
}

void TestRowsViewRows::aNumberReadsLeftToRight()
{
    QStringListModel model({QStringLiteral("-2"), QStringLiteral("-3 علي")});
    common::RowsView view(model, nullptr);
    view.setLayoutDirection(Qt::RightToLeft);
    QFont font = view.font();
    font.setPointSize(24);
    view.setFont(font);
    view.resize(300, view.rowHeight() * 3 + 4);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb back = view.palette().color(QPalette::Base).rgb();
    const int h = view.rowHeight();
    const QList<int> ink = inkColumns(shot, 0, h, back);
    QVERIFY(!ink.isEmpty());
    // Still against the list's right edge, as every row of a right-to-left list.
    QVERIFY(ink.last() > shot.width() - 12);
    // The leftmost stroke is the minus sign: a short bar, not a digit.
    int end = 0;
    while (end + 1 < ink.size() && ink[end + 1] == ink[end] + 1) {
        ++end;
    }
    const int first = inkHeight(shot, ink.first(), ink[end], 0, h, back);
    const int all = inkHeight(shot, ink.first(), ink.last(), 0, h, back);
    QVERIFY2(first * 3 < all, qPrintable(QStringLiteral("%1 of %2").arg(first).arg(all)));
}

QTEST_MAIN(TestRowsViewRows)
#include "tst_rows_view_rows.moc"
