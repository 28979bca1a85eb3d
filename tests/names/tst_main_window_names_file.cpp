// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The main window with names files that are not what it expects: a pasted
// column of names, a names.txt that cannot be read, a list with blank lines
// and repeats, and a name of a million letters.
#include "names/draw_window.h"
#include "names/names_file/names_file.h"
#include "names/start_notice.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/support/gui_input.h"
#include "tests/support/odd_files.h"
#include "toolkit/form_ref.h"
#include "toolkit/list/list_model.h"
#include "values/readable_text.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;

namespace {

const QString CannotRead =
    QStringLiteral("تعذّرت قراءة ملف الأسماء names.txt، فبدأ البرنامج بقائمة أسماء فارغة.");

QStringList listItems(const names::MainWindow &form)
{
    QStringList items;
    for (qsizetype i = 0; i < form.namesList.count(); ++i) {
        items.append(form.namesList.item(i));
    }
    return items;
}

QString shownRow(const names::MainWindow &form, int row)
{
    const QAbstractItemModel *model = form.namesList.model();
    return model->data(model->index(row, 0), Qt::DisplayRole).toString();
}

} // namespace

class TestMainWindowNamesFile : public QObject
{
    Q_OBJECT

private slots:
    void aPastedColumnIsOneNamePerLineInTheListAndTheFile_data();
    void aPastedColumnIsOneNamePerLineInTheListAndTheFile();
    void aFileThatCannotBeReadIsToldOnceAndTheDrawGoesOn_data();
    void aFileThatCannotBeReadIsToldOnceAndTheDrawGoesOn();
    void aMissingFileIsNoFault();
    void aFileTooLargeToHoldIsToldAtStart();
    void aVeryLongNameIsKeptWholeButShownCut();
    void emptyEntriesAndRepeatedNamesAreToldOnceAtStart();
    void aListWithoutThemIsToldNothing_data();
    void aListWithoutThemIsToldNothing();
};

void TestMainWindowNamesFile::aPastedColumnIsOneNamePerLineInTheListAndTheFile_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("names");
    // What a screen reader is told of it, once.
    QTest::addColumn<QString>("told");
    QTest::newRow("LF, as a spreadsheet copies a column")
        << u"سارة\nفاطمة\nعلي\n"_qs << QStringList{u"سارة"_qs, u"فاطمة"_qs, u"علي"_qs}
        << u"أضيفت أسماء عددها 3"_qs;
    QTest::newRow("CR LF with an empty line")
        << u"سارة\r\n\r\nعلي"_qs << QStringList{u"سارة"_qs, u"علي"_qs} << u"أضيفت أسماء عددها 2"_qs;
    QTest::newRow("one name and its line end")
        << u"سارة\r\n"_qs << QStringList{u"سارة"_qs} << u"أضيف الاسم سارة"_qs;
    QTest::newRow("line ends alone add nothing") << u"\n\r\n"_qs << QStringList{} << QString();
}

void TestMainWindowNamesFile::aPastedColumnIsOneNamePerLineInTheListAndTheFile()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, names);
    QFETCH(QString, told);
    const QByteArray before = windows1256Lines({u"نور"_qs});
    MainWindowFixture w(before);
    names::MainWindow &form = w.form();
    form.entryToggle.click();
    form.entryBox.setFocus();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(form.entryBox.lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.entryBox.text(), pasted);
    pressEnter(form.entryBox.lineEdit());

    QCOMPARE(listItems(form), QStringList{u"نور"_qs} + names);
    QCOMPARE(form.entryBox.widget()->accessibleDescription(), told);
    QCOMPARE(w.fileBytes(), before + windows1256Lines(names));
    // The next start reads the very list that this run draws from.
    QCOMPARE(names::loadNames(w.namesFile()), listItems(form));
    QCOMPARE(form.entryBox.text(), QString());
    QVERIFY(w.messages.prompts.isEmpty());
}

void TestMainWindowNamesFile::aFileThatCannotBeReadIsToldOnceAndTheDrawGoesOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder named names.txt") << "folder";
    QTest::newRow("a pipe named names.txt") << "pipe";
    QTest::newRow("a device named names.txt") << "device";
}

void TestMainWindowNamesFile::aFileThatCannotBeReadIsToldOnceAndTheDrawGoesOn()
{
    QFETCH(QString, kind);
    MainWindowFixture w([&kind](const QString &path) { QVERIFY(makeOddFile(path, kind)); });
    names::MainWindow &form = w.form();
    QTRY_COMPARE(w.messages.prompts, QStringList{CannotRead});
    QCOMPARE(form.namesList.count(), 0);

    // An empty list draws as ever: the draw window comes up, and the winner
    // line is empty. The operator has been told already.
    form.drawButton.click();
    QVERIFY(toolkit::loadedForm<names::DrawWindow>() != nullptr);
    QCOMPARE(form.winnerLabel.caption(), QString());
    QTest::qWait(0);
    QCOMPARE(w.messages.prompts, QStringList{CannotRead});

    // A typed name goes into the draw; the file will not take it.
    form.entryToggle.click();
    form.entryBox.setFocus();
    typeText(form.entryBox.lineEdit(), u"سارة"_qs);
    pressEnter(form.entryBox.lineEdit());
    QCOMPARE(listItems(form), QStringList{u"سارة"_qs});
    QCOMPARE(w.messages.prompts.size(), 2);
}

void TestMainWindowNamesFile::aMissingFileIsNoFault()
{
    MainWindowFixture w(QByteArray{});
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QVERIFY(w.messages.prompts.isEmpty());
    QCOMPARE(w.form().namesList.count(), 0);
}

void TestMainWindowNamesFile::aFileTooLargeToHoldIsToldAtStart()
{
    // 4 GiB without a byte on the disk: the size alone decides, nothing is read.
    MainWindowFixture w([](const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(4) << 30));
    });
    QTRY_COMPARE(w.messages.prompts, QStringList{CannotRead});
    QCOMPARE(w.form().namesList.count(), 0);
}

void TestMainWindowNamesFile::aVeryLongNameIsKeptWholeButShownCut()
{
    const QString longName = QString(1'000'000, QChar(u'ا'));
    MainWindowFixture w(windows1256Lines({longName}), {0.0, 0.0});
    names::MainWindow &form = w.form();
    QCOMPARE(form.namesList.item(0), longName);
    QCOMPARE(shownRow(form, 0), values::readableText(longName));
    QCOMPARE(shownRow(form, 0).size(), values::ReadableLength + 1);

    form.drawButton.click();
    // The label holds no more of it than it shows, not a second copy of the
    // whole name for as long as it stays on show.
    QCOMPARE(form.winnerLabel.caption(), values::readableText(longName));
    // On the winner's lines, as much of it as they hold, cut with the mark.
    const QStringList lines = withoutIsolate(form.winnerLabel.label()->text()).split(u'\n');
    QVERIFY(lines.size() <= 3);
    QVERIFY(lines.last().endsWith(QChar(0x2026)));
    QVERIFY(longName.startsWith(lines.join(QString()).chopped(1)));
    names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
    QVERIFY(draw);
    draw->stepTimer.fire();
    // The draw window's box holds one line of it, the start, cut with the mark.
    const QLabel *box = draw->nameBox.label();
    const QString boxed = withoutIsolate(box->text());
    QVERIFY(!boxed.contains(u'\n'));
    QVERIFY(boxed.endsWith(QChar(0x2026)));
    QVERIFY(longName.startsWith(boxed.chopped(1)));
    QVERIFY(QFontMetricsF(box->font()).horizontalAdvance(box->text()) <=
            box->contentsRect().width());

    // And a typed one goes whole into the file.
    form.entryToggle.click();
    form.entryBox.setText(longName + u"ب"_qs);
    pressEnter(form.entryBox.lineEdit());
    QCOMPARE(names::loadNames(w.namesFile()), (QStringList{longName, longName + u"ب"_qs}));
}

void TestMainWindowNamesFile::emptyEntriesAndRepeatedNamesAreToldOnceAtStart()
{
    // A spreadsheet's column: its header line, a blank line a copy left, and
    // a name entered twice, the second time with a blank after it.
    const QStringList lines{u"الاسم"_qs, u"علي"_qs, u"فاطمة"_qs, QString(), u"علي "_qs};
    MainWindowFixture w(windows1256Lines(lines));
    QTRY_COMPARE(w.messages.prompts.size(), 1);
    QCOMPARE(w.messages.prompts[0],
             u"في قائمة الأسماء مدخلات فارغة عددها 1، ويدخل كل منها السحب كأي اسم.\n\n"
             u"في قائمة الأسماء أسماء مذكورة أكثر من مرة عددها 1، ويدخل كل منها السحب مرة عن "
             u"كل سطر هو فيه:\nعلي"_qs);
    // Told, not mended: the list is the file's.
    QCOMPARE(listItems(w.form()), lines);
    // Nothing more once the search is done: a typed name that repeats is the
    // operator's own.
    w.form().entryToggle.click();
    typeText(w.form().entryBox.lineEdit(), u"فاطمة"_qs);
    pressEnter(w.form().entryBox.lineEdit());
    QCoreApplication::processEvents();
    QCOMPARE(w.messages.prompts.size(), 1);
}

void TestMainWindowNamesFile::aListWithoutThemIsToldNothing_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("names") << QStringList{u"علي"_qs, u"فاطمة"_qs, u"عبد الرحمن"_qs};
    QTest::newRow("a blank inside a name") << QStringList{u"عبد الرحمن"_qs, u"عبدالرحمن"_qs};
    QTest::newRow("no names") << QStringList{};
}

void TestMainWindowNamesFile::aListWithoutThemIsToldNothing()
{
    QFETCH(QStringList, names);
    values::PackedTexts list;
    for (const QString &name : names) {
        list.append(name);
    }
    QCOMPARE(names::startNotice(list), QString());
}

DRAW_SOUND_TEST_MAIN(TestMainWindowNamesFile)
#include "tst_main_window_names_file.moc"
