// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The message box as the operator reads it: type no smaller than the window's
// own labels, a button with room around its text, and the whole title.
#include "toolkit/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void readableTextButtonAndTitle_data();
    void readableTextButtonAndTitle();
};

void TestMessageBox::readableTextButtonAndTitle_data()
{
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
    QFont labelFont = font;
    labelFont.setPointSizeF(labelPoints);
    label->setFont(labelFont);
    window.show();

    int textHeight = 0;
    int buttonRoom = -1;
    bool buttonIcon = true;
    int boxWidth = 0;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        const auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text);
        textHeight = QFontMetrics(text->font()).height();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        buttonIcon = !ok->icon().isNull();
        buttonRoom = ok->width() - QFontMetrics(ok->font()).horizontalAdvance(ok->text());
        boxWidth = box->width();
        box->accept();
    });
    toolkit::ModalMessageBox().showMessage(&window, prompt);

    const int largest = std::max(QFontMetrics(font).height(), QFontMetrics(labelFont).height());
    QVERIFY2(textHeight >= largest,
             qPrintable(QStringLiteral("%1 < %2").arg(textHeight).arg(largest)));
    QVERIFY(!buttonIcon);
    const int margins = 2 * QApplication::style()->pixelMetric(QStyle::PM_ButtonMargin);
    QVERIFY2(buttonRoom >= margins, qPrintable(QString::number(buttonRoom)));
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                          .horizontalAdvance(QApplication::applicationDisplayName());
    QVERIFY(boxWidth >= title + 100);
}

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
