// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The message box as the operator reads it: type no smaller than the window's
// own labels, a button with room around its text, and the whole title; a
// question that only "نعم" answers yes.
#include "toolkit/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

// Opens real modal message boxes and looks at or answers them from inside their own event loop.
// Each test queues a zero-delay timer first and then calls showMessage or askYesNo, which blocks
// until the box closes. The queued lambda finds the box, notes what it sees in locals captured by
// reference, and ends the box; the checks on those locals run once the call has returned.
class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void readableTextButtonAndTitle_data();
    void readableTextButtonAndTitle();
    void onlyYesAnswersYes_data();
    void onlyYesAnswersYes();
};

void TestMessageBox::readableTextButtonAndTitle_data()
{
    // Each of the two fonts is the larger one in some row, so a box that followed only the window
    // or only its labels would fail.
    QTest::addColumn<double>("windowPoints");
    QTest::addColumn<double>("labelPoints");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("labels larger than the window's font") << 8.25 << 15.75 << "من فضلك أدخل الرقم";
    QTest::newRow("window's font larger") << 24.0 << 15.75 << "من فضلك أدخل الرقم";
    QTest::newRow("a long message")
        << 8.25 << 24.0 << "تعذّر حفظ الاسم في الملف، لكنه أضيف إلى قائمة السحب.";
}

void TestMessageBox::readableTextButtonAndTitle()
{
    QFETCH(double, windowPoints);
    QFETCH(double, labelPoints);
    QFETCH(QString, prompt);
    QApplication::setApplicationDisplayName(QStringLiteral("number"));

    QWidget window;
    QFont font = window.font();
    font.setPointSizeF(windowPoints);
    window.setFont(font);
    auto *label = new QLabel(QStringLiteral("أدخل الحد الأقصى"), &window);
    // Copied from the window's font, so that the two differ in size alone.
    QFont labelFont = font;
    labelFont.setPointSizeF(labelPoints);
    label->setFont(labelFont);
    window.show();

    // These starting values fail the checks below, so a lambda that never got as far as measuring
    // can't pass unnoticed.
    int textHeight = 0;
    int buttonRoom = -1;
    bool buttonIcon = true;
    int boxWidth = 0;
    // Queued before the box exists, because showMessage does not return while it is open; the
    // timer fires in the box's event loop.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        const auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text);
        textHeight = QFontMetrics(text->font()).height();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        buttonIcon = !ok->icon().isNull();
        // What is left of the width counts both sides of the caption together, hence the doubled
        // margin it is compared with.
        buttonRoom = ok->width() - QFontMetrics(ok->font()).horizontalAdvance(ok->text());
        boxWidth = box->width();
        // Ends the modal loop, so that showMessage returns and the checks can run.
        box->accept();
    });
    toolkit::ModalMessageBox().showMessage(&window, prompt);

    // Compared as line heights in pixels, against the larger of the two fonts.
    const int largest = std::max(QFontMetrics(font).height(), QFontMetrics(labelFont).height());
    QVERIFY2(textHeight >= largest,
             qPrintable(QStringLiteral("%1 < %2").arg(textHeight).arg(largest)));
    QVERIFY(!buttonIcon);
    const int margins = 2 * QApplication::style()->pixelMetric(QStyle::PM_ButtonMargin);
    QVERIFY2(buttonRoom >= margins, qPrintable(QString::number(buttonRoom)));
    // The title bar lies outside the widget's own width, so the title is measured in the font Qt
    // holds for MDI title bars.
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                          .horizontalAdvance(QApplication::applicationDisplayName());
    QVERIFY(boxWidth >= title + 100);
}

void TestMessageBox::onlyYesAnswersYes_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("a click on yes") << "yes" << true;
    QTest::newRow("a click on no") << "no" << false;
    QTest::newRow("Escape") << "escape" << false;
    // Return presses a dialog's default button, so this row fails if yes is made the default.
    QTest::newRow("Enter alone") << "enter" << false;
}

void TestMessageBox::onlyYesAnswersYes()
{
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QWidget window;
    window.show();
    QStringList captions;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *button : box->buttons()) {
            captions.append(button->text());
            QVERIFY(button->icon().isNull());
        }
        if (answer == QLatin1String("yes")) {
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        } else if (answer == QLatin1String("no")) {
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        } else {
            // The key goes to the box and not to one of its buttons, so the box itself decides
            // what it means.
            QTest::keyClick(box,
                            answer == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Return);
        }
    });
    QCOMPARE(toolkit::ModalMessageBox().askYesNo(&window, QStringLiteral("أمسية جديدة؟")), yes);
    // Sorted on both sides, as the order of the buttons doesn't matter here; a third button or a
    // missing one still fails.
    captions.sort();
    QStringList expected{toolkit::YesCaption, toolkit::NoCaption};
    expected.sort();
    QCOMPARE(captions, expected);
}

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
