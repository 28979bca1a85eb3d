// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/gui_input.h"
#include "toolkit/button.h"
#include "toolkit/colours.h"
#include "toolkit/fonts.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list/list_box.h"
#include "toolkit/list/list_model.h"
#include "toolkit/list/rows_view.h"
#include "toolkit/text_box.h"
#include "toolkit/twips.h"
#include "values/packed_texts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

using namespace toolkit;

// Builds real forms with the toolkit's controls, drives them by calls, keys, clicks and pasted
// text, and compares what the controls report with what their widgets hold or paint. Places and
// sizes are given in twips, 15 to a pixel, while widgets and grabbed pictures are measured in
// pixels, so many expected numbers are the twips divided by 15. The tests share no state: each
// makes its own form, and the _data slots feed rows to the tests they are named after.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void twipsAreKeptExactlyAndMappedAt15PerPixel_data();
    void twipsAreKeptExactlyAndMappedAt15PerPixel();
    void touchingControlsTouchOnScreen();
    void negativeSizeShowsAsZero();
    void rightToLeftDoesNotMirrorPlaces();
    void colours_data();
    void colours();
    void everyFaceHasArabicLetters_data();
    void everyFaceHasArabicLetters();
    void arabicIsShapedRightToLeft_data();
    void arabicIsShapedRightToLeft();
    void showcaseScreenshot();
    void autoSizedLabelFitsItsCaption();
    void labelShowsNamesAsPlainText();
    void listBoxAppendsAndReadsByIndex();
    void listBoxHoldsAMillionItems();
    void listBoxTakesPackedItemsAmongSingleOnes();
    void listBoxShowsItsRowsInItsFirstFrame();
    void listBoxMovesByWholeRows();
    void textBoxReportsCharacterCodes_data();
    void textBoxReportsCharacterCodes();
    void aOneLineBoxTakesWhatComesInUpToItsFirstLineEnd_data();
    void aOneLineBoxTakesWhatComesInUpToItsFirstLineEnd();
    void imageIsClicked();
    void aDestroyedControlDoesNothingAndReadsEmpty();
};

void TestControls::twipsAreKeptExactlyAndMappedAt15PerPixel_data()
{
    QTest::addColumn<float>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("whole pixel") << 150.0f << 10;
    // 7357.5 / 15 is 490.5, which goes up to pixel 491, while the control still has to report
    // 7357.5.
    QTest::newRow("half twip stays") << 7357.5f << 491;
    QTest::newRow("negative") << -150.0f << -10;
    QTest::newRow("zero") << 0.0f << 0;
}

// A control keeps the twips it was given and rounds only for the widget. If it read its place back
// from the widget, 7357.5 would return as 491 * 15 = 7365.
void TestControls::twipsAreKeptExactlyAndMappedAt15PerPixel()
{
    QFETCH(float, twips);
    QFETCH(int, pixels);
    Form form;
    Button button(&form);
    button.setLeft(twips);
    button.setTop(twips);
    QCOMPARE(button.left(), twips);
    QCOMPARE(button.top(), twips);
    QCOMPARE(button.widget()->x(), pixels);
    QCOMPARE(button.widget()->y(), pixels);
    QCOMPARE(twipsPerPixel(&form), 15.0);
}

// The lower button starts where the upper one ends, at 7.5 + 650 = 657.5 twips, which is no whole
// pixel. Both edges must still round to the same pixel, or a gap or an overlap would show.
void TestControls::touchingControlsTouchOnScreen()
{
    Form form;
    Button upper(&form);
    Button lower(&form);
    upper.setGeometry(100, 7.5f, 3225, 650);
    lower.setGeometry(100, upper.top() + upper.height(), 3225, 650);
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one more.
    QCOMPARE(upper.widget()->geometry().bottom() + 1, lower.widget()->geometry().top());
}

void TestControls::negativeSizeShowsAsZero()
{
    Form form;
    ListBox list(&form);
    list.setHeight(-1200);
    // The height kept in twips is cut to zero as well, so code that adds up heights does not count
    // backwards.
    QCOMPARE(list.height(), 0.0f);
    QCOMPARE(list.widget()->height(), 0);
}

// The label's left edge stays at 300 twips, pixel 20, although both it and the form run from right
// to left. In a window 400 pixels wide, a mirrored label of 100 pixels would stand at 280.
void TestControls::rightToLeftDoesNotMirrorPlaces()
{
    Form form;
    form.setRightToLeft(true);
    form.setInnerSize(6000, 3000);
    Label label(&form);
    label.setRightToLeft(true);
    label.setGeometry(300, 150, 1500, 450);
    form.showForm();
    QCOMPARE(label.widget()->geometry(), QRect(20, 10, 100, 30));
    QCOMPARE(label.widget()->layoutDirection(), Qt::RightToLeft);
}

void TestControls::colours_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("expected");
    // Plain values hold blue in the high byte and red in the low one, the reverse of QRgb:
    // 0x00C00000 becomes a blue of 0xC0.
    QTest::newRow("dark blue") << 0x00C00000u << QColor(0, 0, 0xC0);
    QTest::newRow("pale yellow") << 0x00C0FFFFu << QColor(0xFF, 0xFF, 0xC0);
    QTest::newRow("light orange") << 0x0080C0FFu << QColor(0xFF, 0xC0, 0x80);
    QTest::newRow("red in the low byte") << 0x000000FFu << QColor(0xFF, 0, 0);
    // The system colours as the windows show them in the toolkit's own style.
    QTest::newRow("active border") << SystemActiveBorder << QColor(0xB4, 0xB4, 0xB4);
    QTest::newRow("window background") << SystemWindowBackground << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("highlight") << SystemHighlight << QColor(0x30, 0x8C, 0xC6);
    QTest::newRow("tooltip") << SystemTooltipBackground << QColor(0xFF, 0xFF, 0xDC);
    QTest::newRow("any other: the face of a window")
        << (SystemColourFlag | 15u) << QColor(0xEF, 0xEF, 0xEF);
}

void TestControls::colours()
{
    QFETCH(quint32, value);
    QFETCH(QColor, expected);
    QCOMPARE(toQColor(value), expected);
    QCOMPARE(toRgb(value), expected.rgb());
    // And as a label shows it.
    Form form;
    Label label(&form);
    label.setGeometry(0, 0, 600, 600);
    label.setBackColour(value);
    // The label is 40 pixels square and has no caption, so the point in its middle shows the back
    // colour alone.
    QCOMPARE(label.widget()->grab().toImage().pixelColor(20, 20), expected);
}

void TestControls::everyFaceHasArabicLetters_data()
{
    QTest::addColumn<QString>("face");
    for (const char *face : {"MS Sans Serif", "Arabic Transparent", "Traditional Arabic",
                             "Times New Roman", "Arial"}) {
        QTest::newRow(face) << QString::fromLatin1(face);
    }
}

// Goes through the installed families that a face maps to and asks whether Arabic and Latin
// letters are covered. The two may come from different families, as text drawing can fall back
// from one to the next.
void TestControls::everyFaceHasArabicLetters()
{
    QFETCH(QString, face);
    const QStringList families = familiesFor(face);
    bool arabic = false;
    bool latin = false;
    for (const QString &family : families) {
        // A family that is not installed has to be skipped: Qt would quietly put another font in
        // its place, and the answer would be about that font.
        if (!QFontDatabase::hasFamily(family)) {
            continue;
        }
        const QRawFont raw = QRawFont::fromFont(QFont(family, 24));
        // 0x0645 is the Arabic letter meem, taken as a sample for the script.
        arabic = arabic || raw.supportsCharacter(QChar(0x0645));
        latin = latin || raw.supportsCharacter(QChar('A'));
    }
    QVERIFY2(arabic, qPrintable(face + " maps to no installed face with Arabic letters"));
    QVERIFY(latin);
    const QFont font = makeFont(face, 24, true);
    QCOMPARE(font.pointSizeF(), 24.0);
    QVERIFY(font.bold());
}

void TestControls::arabicIsShapedRightToLeft_data()
{
    everyFaceHasArabicLetters_data();
}

namespace {

// Lays the text out on one line and returns the glyph numbers of its runs; with faces given, it
// also adds the family that drew each run. Glyph numbers mean something only within one font, so
// results are comparable only when the same font drew them.
QList<quint32> shapedGlyphs(const QString &text, const QFont &font, QStringList *faces = nullptr)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    // Without a line the layout holds no glyph runs, and a line may only be made between
    // beginLayout and endLayout.
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        glyphs += run.glyphIndexes();
        if (faces) {
            faces->append(run.rawFont().familyName());
        }
    }
    return glyphs;
}

} // namespace

void TestControls::arabicIsShapedRightToLeft()
{
    QFETCH(QString, face);
    const QFont font = makeFont(face, 24, true);
    // Two joined beh letters take their initial and final forms; unshaped
    // text would show the isolated form twice.
    const QList<quint32> isolated = shapedGlyphs(QString::fromUtf8("ب"), font);
    QStringList faces;
    const QList<quint32> joined = shapedGlyphs(QString::fromUtf8("بب"), font, &faces);
    QCOMPARE(isolated.size(), 1);
    QCOMPARE(joined.size(), 2);
    // Neither of the two joined letters may use the isolated glyph, which proves that shaping took
    // place.
    QVERIFY(!joined.contains(isolated.first()));
    // The family that drew the first run must be one the face maps to; otherwise a fallback font
    // did the shaping and the test would prove nothing about this face.
    QVERIFY2(familiesFor(face).contains(faces.first()), qPrintable(faces.join(',')));
    QVERIFY(QString::fromUtf8("مبروك للفائز").isRightToLeft());
}

void TestControls::showcaseScreenshot()
{
    // A window of every kind of control with Arabic captions, saved for a
    // person to look at.
    Form form;
    form.setRightToLeft(true);
    form.setCaption("عرض");
    form.setBackColour(0x00C00000);
    // 9000 by 6000 twips give a picture of 600 by 400 pixels, to which the coordinates below
    // refer.
    form.setInnerSize(9000, 6000);
    Label label(&form);
    label.setRightToLeft(true);
    label.setGeometry(300, 300, 8400, 900);
    label.setFont(makeFont("Arabic Transparent", 24, true));
    label.setBackColour(0x0000FF00);
    label.setAlignment(Alignment::Centre);
    label.setCaption("مبروك للفائز ...");
    Button button(&form);
    button.setRightToLeft(true);
    button.setGeometry(5400, 1500, 3225, 650);
    button.setFont(makeFont("MS Sans Serif", 24, true));
    button.setCaption("خلط الأسماء");
    ListBox list(&form);
    list.setRightToLeft(true);
    list.setGeometry(5400, 2400, 3225, 3000);
    list.setFont(makeFont("Arial", 12, true));
    list.setBackColour(0x00C0FFFF);
    list.setForeColour(0x00FF0000);
    list.addItems({"محمد عبد الله", "فاطمة الزهراء", "عبد الرحمن", "Sarah"});
    TextBox text(&form);
    text.setRightToLeft(true);
    text.setGeometry(300, 1500, 3825, 650);
    text.setFont(makeFont("MS Sans Serif", 13.5, true));
    text.setForeColour(0x00FF0000);
    text.setAlignment(Alignment::Right);
    text.setText("اكتب الاسم");
    Label naskh(&form);
    naskh.setRightToLeft(true);
    naskh.setTransparent(true);
    naskh.setGeometry(300, 2400, 4800, 1200);
    naskh.setFont(makeFont("Traditional Arabic", 28, true));
    naskh.setForeColour(0x00FFFFFF);
    naskh.setCaption("أدخل الحد الأقصى");
    form.showForm();
    const QImage shown = form.grab().toImage();
    const QString folder = QStringLiteral(DRAW_SCREENSHOT_DIR);
    // QImage::save does not create folders, so the folder has to be there first.
    QDir().mkpath(folder);
    QVERIFY(shown.save(folder + "/toolkit_showcase.png"));

    // What a person sees there: each back colour in its place, and every
    // caption drawn inside its own control.
    QCOMPARE(shown.pixelColor(5, 5), QColor(0, 0, 0xC0));           // the window
    QCOMPARE(shown.pixelColor(22, 22), QColor(0, 0xFF, 0));         // the label
    QCOMPARE(shown.pixelColor(570, 355), QColor(0xFF, 0xFF, 0xC0)); // the list, below its rows
    // Counts the pixels that differ from the back colour. The loops include the last row and
    // column because bottom() and right() of a QRect still lie inside it.
    const auto inkIn = [&shown](const QRect &area, const QColor &back) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                ink += shown.pixelColor(x, y) != back ? 1 : 0;
            }
        }
        return ink;
    };
    // The label covers pixels 20 to 579 across and 20 to 79 down; the area lies inside it, so only
    // the caption can add ink.
    QVERIFY(inkIn(QRect(40, 25, 520, 30), QColor(0, 0xFF, 0)) > 200);
    // The transparent label's white letters on the window's blue.
    QVERIFY(inkIn(QRect(20, 160, 320, 80), QColor(0, 0, 0xC0)) > 200);
    // The text box's text stands at its right end.
    QVERIFY(inkIn(QRect(150, 108, 100, 22), QColor(0xFF, 0xFF, 0xFF)) > 50);
    // The left end of the same box must be empty, which rules out centred or left-aligned text.
    // The box starts at pixel 20, and the area at 26 keeps clear of its frame.
    QCOMPARE(inkIn(QRect(26, 108, 40, 22), QColor(0xFF, 0xFF, 0xFF)), 0);
}

void TestControls::autoSizedLabelFitsItsCaption()
{
    Form form;
    Label label(&form);
    label.setFont(makeFont("Arial", 72, true));
    label.setGeometry(3240, 2520, 435, 1665);
    // From here the caption decides the size, and the 435 by 1665 twips set above no longer hold.
    label.setAutoSize(true);
    label.setCaption(" 7");
    const float narrow = label.width();
    label.setCaption(" 12345");
    // Five digits against one, each after a blank, must come out more than twice as wide.
    QVERIFY(label.width() > narrow * 2);
    // The label grows from its top left corner, so its place must not move with the caption.
    QCOMPARE(label.left(), 3240.0f);
    QCOMPARE(label.top(), 2520.0f);
    QCOMPARE(label.widget()->size(), label.label()->sizeHint());
}

void TestControls::labelShowsNamesAsPlainText()
{
    // A name that looks like markup is shown with every one of its signs, not
    // read as a bold x: its ink is far wider than that of an x alone.
    const auto inkWidth = [](const QString &caption) {
        Form form;
        Label label(&form);
        label.setGeometry(0, 0, 6000, 600);
        label.setBackColour(0x00FFFFFF);
        label.setFont(makeFont("Arial", 12, true));
        label.setCaption(caption);
        const QImage shown = label.widget()->grab().toImage();
        // The bounds start crossed, so each inked pixel can only widen them. With no ink in a
        // label 400 pixels wide the result is -1 - 400 + 1 = -400, which the check for more than 0
        // below rejects.
        int left = shown.width();
        int right = -1;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixelColor(x, y) != QColor(Qt::white)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left + 1;
    };
    const int plain = inkWidth("x");
    QVERIFY(plain > 0);
    // All eight signs of the caption have to be drawn. Read as markup, only one x would be left,
    // about as wide as the plain one.
    QVERIFY2(inkWidth("<b>x</b>") > 5 * plain,
             qPrintable(QString::number(inkWidth("<b>x</b>")) + " vs " + QString::number(plain)));
}

// Items are kept as given: the empty one, the repeated one and the blanks around a name all stay.
// An index of -1 or one past the end reads as an empty string.
void TestControls::listBoxAppendsAndReadsByIndex()
{
    Form form;
    ListBox list(&form);
    list.addItem("سارة");
    list.addItems({"", "سارة", " أحمد "});
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.item(0), QString("سارة"));
    QCOMPARE(list.item(1), QString());
    QCOMPARE(list.item(3), QString(" أحمد "));
    QCOMPARE(list.item(4), QString());
    QCOMPARE(list.item(-1), QString());
    // The model behind the view must count the same rows as the control.
    QCOMPARE(list.model()->rowCount(), 4);
}

void TestControls::listBoxHoldsAMillionItems()
{
    Form form;
    ListBox list(&form);
    QStringList names;
    names.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        names.append(QString::number(i));
    }
    list.addItems(names);
    list.addItem("آخر");
    // The million loaded names take indexes 0 to 999,999, so the name added after them is at
    // 1,000,000.
    QCOMPARE(list.count(), 1'000'001);
    QCOMPARE(list.item(999'999), QString("999999"));
    QCOMPARE(list.item(1'000'000), QString("آخر"));
}

// Mixes packed blocks with a single name, so each index has to be found in the right block: 3
// packed, 1 single, 3 packed and none from the empty block make 7.
void TestControls::listBoxTakesPackedItemsAmongSingleOnes()
{
    Form form;
    ListBox list(&form);
    // "أحمد", "", "سارة" end to end, with a spare letter after the last end.
    const values::PackedTexts packed(QString("أحمدسارةx"), {4, 4, 8});
    list.addItems(packed);
    list.addItem("ليلى");
    list.addItems(packed);
    // An empty block adds no row and must not upset the indexes around it.
    list.addItems(values::PackedTexts{});
    const QStringList expected{"أحمد", "", "سارة", "ليلى", "أحمد", "", "سارة"};
    QCOMPARE(list.count(), expected.size());
    const QAbstractItemModel *model = list.model();
    QCOMPARE(model->rowCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(list.item(i), expected.at(i));
        // Each item is read through the control and through the model, as the view takes its text
        // from the model.
        QCOMPARE(model->data(model->index(i, 0)).toString(), expected.at(i));
    }
    QCOMPARE(list.item(expected.size()), QString());
    // Unpacking gives the three texts without the spare letter, since the last end is 8 and that
    // letter stands after it.
    QCOMPARE(packed.toStringList(), expected.first(3));
}

// The first paint after the window shows, with no event handled in between,
// already holds the rows, at any length of list; and a row is as high as a
// line of the list's font, so nothing of a name is cut.
void TestControls::listBoxShowsItsRowsInItsFirstFrame()
{
    // A short list and a very long one, so that a first frame that waits for the rows to be laid
    // out would show up.
    for (const int count : {3, 100'000}) {
        Form form;
        form.setInnerSize(6000, 6000);
        ListBox list(&form);
        list.setGeometry(0, 0, 3000, 3000);
        list.setBackColour(0x00FFFFFF);
        list.setFont(makeFont("Arial", 12, true));
        QStringList names;
        for (int i = 0; i < count; ++i) {
            names.append(QStringLiteral("سارة %1").arg(i));
        }
        list.addItems(names);
        form.show();

        const RowsView *view = list.view();
        // The grab paints at once. A wait for the window here would let later events fill in the
        // rows and hide a blank first frame.
        const QImage frame = view->viewport()->grab().toImage();
        const int rowHeight = view->rowHeight();
        QVERIFY2(rowHeight >= QFontMetrics(view->font()).height(),
                 qPrintable(QString::number(rowHeight)));
        // Counts only within the height of the first row on a white ground, so whatever is found
        // is the first name's own ink.
        int inked = 0;
        for (int y = 0; y < rowHeight; ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                inked += frame.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
            }
        }
        QVERIFY2(
            inked > 20,
            qPrintable(
                QStringLiteral("%1 rows: %2 inked pixels in the first row").arg(count).arg(inked)));
    }
}

// Keys, clicks and the scroll bar on a list of a million rows: the current
// row moves by rows and pages and stays in sight, a name added does not move
// the list, and it scrolls by whole rows down to a last page that ends with
// the last name.
void TestControls::listBoxMovesByWholeRows()
{
    Form form;
    form.setInnerSize(6000, 6000);
    ListBox list(&form);
    list.setGeometry(0, 0, 3000, 3000);
    list.setFont(makeFont("Arial", 12, true));
    const qsizetype count = 1'000'000;
    QStringList names;
    names.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        names.append(QString::number(i));
    }
    list.addItems(names);
    form.show();
    RowsView *view = list.view();
    const int height = view->rowHeight();
    // The number of whole rows that fit; a strip left over at the bottom does not count.
    const int page = view->viewport()->height() / height;
    QVERIFY(page >= 2);
    // The scroll bar counts rows, not pixels. Its last value puts row count - page at the top, and
    // the last row then ends the page.
    QCOMPARE(view->verticalScrollBar()->maximum(), count - page);

    struct Step
    {
        int key;
        qsizetype current;
        qsizetype top;
    };
    // Each step starts from where the one before it ended. With a page of 10, Page Down goes from
    // row 1 to 11, and the top moves only to 2, so that row 11 is the last in sight. Up to row 10
    // leaves the top alone, as that row is still visible. Page Up from the end lands one row above
    // the top, so that row becomes the top. The first Down finds no current row and takes row 0.
    const Step steps[] = {
        {Qt::Key_Down, 0, 0},
        {Qt::Key_Down, 1, 0},
        {Qt::Key_PageDown, 1 + page, 2},
        {Qt::Key_Up, page, 2},
        {Qt::Key_End, count - 1, count - page},
        {Qt::Key_Down, count - 1, count - page},
        {Qt::Key_PageUp, count - 1 - page, count - 1 - page},
        {Qt::Key_Home, 0, 0},
        {Qt::Key_Up, 0, 0},
    };
    for (const Step &step : steps) {
        QTest::keyClick(view, Qt::Key(step.key));
        QCOMPARE(view->currentRow(), step.current);
        QCOMPARE(view->topRow(), step.top);
    }

    // The last step left row 0 at the top, so a point one pixel into the third row is row 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, 2 * height + 1));
    QCOMPARE(view->currentRow(), 2);
    const QImage selected = view->viewport()->grab().toImage();
    // Taken one pixel from the left edge, where the colour of the selected row is not covered by
    // the text.
    QCOMPARE(selected.pixelColor(1, 2 * height + height / 2),
             view->palette().color(QPalette::Highlight));

    view->verticalScrollBar()->setValue(500'000);
    QCOMPARE(view->rowAt(0), 500'000);
    QCOMPARE(view->rowAt(height), 500'001);
    list.addItem(QStringLiteral("آخر"));
    // The new name goes to the end, so neither the rows in sight nor the current row may shift.
    QCOMPARE(view->topRow(), 500'000);
    QCOMPARE(view->currentRow(), 2);
    // The list now has count + 1 rows, so the maximum has grown by one and the last row in sight
    // is number count.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QCOMPARE(view->rowAt((page - 1) * height), count);
    // Just below the last whole row there is nothing more to show, and -1 says that no row is
    // there.
    QCOMPARE(view->rowAt(page * height), -1);
}

void TestControls::aOneLineBoxTakesWhatComesInUpToItsFirstLineEnd_data()
{
    // Each row gives the way the text comes in, what the box holds, where the cursor stands, what
    // arrives and what must be left. Of the arriving text only the part before its first line end
    // counts: "5\r\n6" put into "12" at cursor 1 gives "152".
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("kept");
    const QString paste = QStringLiteral("paste");
    QTest::newRow("a copied cell, LF") << paste << u""_qs << 0 << u"1000\n"_qs << u"1000"_qs;
    QTest::newRow("a copied cell, CR LF") << paste << u""_qs << 0 << u"4711\r\n"_qs << u"4711"_qs;
    QTest::newRow("a lone CR") << paste << u""_qs << 0 << u"4711\rx"_qs << u"4711"_qs;
    QTest::newRow("a column of cells") << paste << u""_qs << 0 << u"1000\n2000\n"_qs << u"1000"_qs;
    QTest::newRow("a line separator") << paste << u""_qs << 0 << u"٤٧\u2028١١"_qs << u"٤٧"_qs;
    QTest::newRow("a paragraph separator") << paste << u""_qs << 0 << u"47\u202911"_qs << u"47"_qs;
    QTest::newRow("a next-line character") << paste << u""_qs << 0 << u"47\u008511"_qs << u"47"_qs;
    QTest::newRow("a vertical tab") << paste << u""_qs << 0 << u"47\v11"_qs << u"47"_qs;
    QTest::newRow("a form feed") << paste << u""_qs << 0 << u"47\f11"_qs << u"47"_qs;
    // Nothing stands before the line end, so nothing is taken, not even the text after it.
    QTest::newRow("a line end first") << paste << u""_qs << 0 << u"\n1000"_qs << u""_qs;
    QTest::newRow("a tab is no line end") << paste << u""_qs << 0 << u"47\t11"_qs << u"47\t11"_qs;
    // What the box held on either side of the cursor stays.
    QTest::newRow("into the middle") << paste << u"12"_qs << 1 << u"5\r\n6"_qs << u"152"_qs;
    QTest::newRow("at the end") << paste << u"12"_qs << 2 << u"34\n"_qs << u"1234"_qs;
    QTest::newRow("set by the program") << u"set"_qs << u""_qs << 0 << u"1000\n"_qs << u"1000"_qs;
    QTest::newRow("an input method's text")
        << u"input method"_qs << u"12"_qs << 2 << u"3\n4"_qs << u"123"_qs;
}

void TestControls::aOneLineBoxTakesWhatComesInUpToItsFirstLineEnd()
{
    QFETCH(QString, way);
    QFETCH(QString, held);
    QFETCH(int, cursor);
    QFETCH(QString, incoming);
    QFETCH(QString, kept);
    Form form;
    TextBox box(&form);
    // Set before any text arrives, since the limit is what the three ways of entry are tested
    // against.
    box.takeOneLine();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    box.setText(held);
    // Comes after setText, which would move the cursor to the end again.
    box.lineEdit()->setCursorPosition(cursor);
    box.setFocus();
    if (way == QLatin1String("paste")) {
        testsupport::pasteText(box.lineEdit(), incoming);
    } else if (way == QLatin1String("set")) {
        // This replaces the whole text instead of adding to it, so the row for this way starts
        // from an empty box.
        box.setText(incoming);
    } else {
        // Text committed by an input method arrives in an event of its own, without key presses,
        // so a check on typed keys alone would let it through.
        QInputMethodEvent event;
        event.setCommitString(incoming);
        QCoreApplication::sendEvent(box.lineEdit(), &event);
    }
    QCOMPARE(box.text(), kept);
}

void TestControls::textBoxReportsCharacterCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("codes");
    QTest::newRow("latin") << "ab" << QList<int>{'a', 'b'};
    // The codes are the Unicode values of the letters, not the numbers of the keys on the
    // keyboard.
    QTest::newRow("arabic") << "سا" << QList<int>{0x0633, 0x0627};
    QTest::newRow("enter") << "\r" << QList<int>{13};
}

void TestControls::textBoxReportsCharacterCodes()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, codes);
    Form form;
    TextBox box(&form);
    QList<int> seen;
    QString textWhenSeen;
    // Keeps the box's text as it is at the moment of the call, which shows whether the key had
    // already been taken.
    box.onKeyPress([&](int code) {
        seen.append(code);
        textWhenSeen = box.text();
    });
    for (const QChar ch : typed) {
        if (ch == '\r') {
            // Enter goes through its own helper, as it is a key and not a letter to type; the
            // handler still has to see it as 13.
            testsupport::pressEnter(box.widget());
        } else {
            testsupport::typeText(box.widget(), QString(ch));
        }
    }
    QCOMPARE(seen, codes);
    // The handler runs before the box takes the key.
    const QString expected = typed.remove('\r');
    // Enter is reported but adds no character, so it is taken out of the expected text.
    QCOMPARE(box.text(), expected);
    // For "ab" the last call sees "a", since the b is not in the box yet. For Enter nothing is
    // missing from the text, so nothing is cut off.
    QCOMPARE(textWhenSeen, expected.left(expected.size() - (codes.last() == 13 ? 0 : 1)));
}

void TestControls::imageIsClicked()
{
    Form form;
    Image image(&form);
    image.setGeometry(0, 0, 1050, 2010);
    QImage picture(50, 134, QImage::Format_RGB32);
    picture.fill(Qt::red);
    image.setPicture(picture);
    int clicks = 0;
    image.onClick([&] { ++clicks; });
    form.showForm();
    // With no position given, the click lands in the middle of the widget.
    QTest::mouseClick(image.widget(), Qt::LeftButton);
    QCOMPARE(clicks, 1);
    const QImage shown = image.widget()->grab().toImage();
    // 1050 by 2010 twips are 70 by 134 pixels. The control keeps that size although its picture is
    // only 50 pixels wide.
    QCOMPARE(shown.size(), QSize(70, 134));
    QCOMPARE(shown.pixelColor(35, 67), QColor(Qt::red));
}

// Deletes the widgets under three controls that live on, as happens when a window goes first. The
// controls must notice: setters then do nothing, and getters give an empty text or false, where a
// kept raw pointer would crash.
void TestControls::aDestroyedControlDoesNothingAndReadsEmpty()
{
    Form form;
    Label label(&form);
    label.setCaption("before");
    Button button(&form);
    button.setCaption("before");
    TextBox box(&form);
    box.setText("before");
    delete label.widget();
    delete button.widget();
    delete box.widget();
    QVERIFY(!label.exists());
    QVERIFY(label.widget() == nullptr);
    // A caption and a visible state set now must not be remembered either, as the reads below
    // still expect an empty caption and a hidden label.
    label.setCaption("x");
    label.setVisible(true);
    label.setLeft(100);
    button.setCaption("x");
    button.setFocus();
    box.setText("x");
    QCOMPARE(label.caption(), QString());
    QVERIFY(!label.isVisible());
    QCOMPARE(button.caption(), QString());
    QVERIFY(!button.hasFocus());
    QCOMPARE(box.text(), QString());
}

// The controls are widgets, so unlike a test of plain numbers this one needs the application
// object that the macro creates before the slots run.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
