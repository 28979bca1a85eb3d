// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The witnessed line in the hall, on the real display at the screen sizes
// halls have: its capitals at least 2.5 % of the screen's height in both
// windows, the whole line in sight, and every control of the window where it
// stands without the line. Leaves a screenshot of each window with the line
// up after a draw.
#include "names/draw_window.h"
#include "names/main_window.h"
#include "number/number_window.h"
#include "tests/end_to_end/desktop.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"
#include "tests/number/number_window_parts.h"
#include "toolkit/form_ref.h"
#include "toolkit/program_end.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <optional>

using end_to_end::runCommand;

namespace {

const QString LineRole = QStringLiteral("سطر السحب بشاهد");

QLabel *lineOf(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->accessibleDescription() == LineRole) {
            return label;
        }
    }
    return nullptr;
}

QLineEdit *valueBox(QWidget *window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->accessibleName() == QStringLiteral("قيمة القاعة")) {
            return edit;
        }
    }
    return nullptr;
}

// The display's one output at a size: the virtual display starts with its
// largest mode alone, and takes the smaller one (its timings as cvt gives
// them) when first asked.
bool setScreenSize(QSize size)
{
    const QString mode = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    if (size == QSize(1024, 768) &&
        !runCommand(QStringLiteral("xrandr"), {}).contains(mode + QLatin1Char(' '))) {
        runCommand(QStringLiteral("xrandr"),
                   QStringList{QStringLiteral("--newmode"), mode} +
                       QStringLiteral("63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync")
                           .split(QLatin1Char(' ')));
        runCommand(QStringLiteral("xrandr"),
                   {QStringLiteral("--addmode"), QStringLiteral("screen"), mode});
    }
    runCommand(QStringLiteral("xrandr"),
               {QStringLiteral("--fb"), mode, QStringLiteral("--output"), QStringLiteral("screen"),
                QStringLiteral("--mode"), mode});
    return QTest::qWaitFor(
        [size] { return QGuiApplication::primaryScreen()->geometry().size() == size; }, 10000);
}

// Where a window's own controls stand, in its pixels: the line must leave
// them all where they are.
QList<QRect> placesOf(const QList<const toolkit::Control *> &controls)
{
    QList<QRect> places;
    for (const toolkit::Control *control : controls) {
        places.append(control->widget()->geometry());
    }
    return places;
}

QList<const toolkit::Control *> controlsOf(const names::MainWindow &w)
{
    return {&w.editNamesButton, &w.entryToggle, &w.listToggle,         &w.namesList,
            &w.drawButton,      &w.entryBox,    &w.congratulationLine, &w.exitPicture,
            &w.winnerLabel,     &w.entryPrompt};
}

QList<const toolkit::Control *> controlsOf(const number::NumberWindow &w)
{
    return {&w.exitButton,   &w.newButton,   &w.maximumBox,
            &w.chooseButton, &w.resultLabel, &w.maximumPrompt};
}

// The line's type against the screen, the line whole in its frame, and it
// and its box clear of the window's controls.
void checkLine(QWidget *window, const QList<const toolkit::Control *> &controls,
               const QString &shot)
{
    QLabel *line = lineOf(window);
    QVERIFY(line);
    const double screenHeight = window->screen()->geometry().height();
    const double cap = QFontMetricsF(line->font(), line).capHeight();
    qInfo("%s: the line's capitals are %.1f px of %.0f, %.2f %%", qPrintable(shot), cap,
          screenHeight, 100 * cap / screenHeight);
    QVERIFY2(cap >= 0.025 * screenHeight, qPrintable(QString::number(cap)));
    QVERIFY2(
        line->sizeHint().height() <= line->height(),
        qPrintable(QStringLiteral("%1 > %2").arg(line->sizeHint().height()).arg(line->height())));
    QVERIFY(window->rect().contains(line->geometry()));
    QLineEdit *box = valueBox(window);
    QVERIFY(box && window->rect().contains(box->geometry()));
    qInfo("%s: the line %d to %d px, its box %d to %d", qPrintable(shot), line->geometry().top(),
          line->geometry().bottom(), box->geometry().top(), box->geometry().bottom());
    for (const toolkit::Control *control : controls) {
        const QRect place = control->widget()->geometry();
        QVERIFY2(!place.intersects(line->geometry()) && !place.intersects(box->geometry()),
                 qPrintable(control->widget()->objectName() + QStringLiteral(" is covered")));
    }
    end_to_end::saveScreenshot(window->screen()->grabWindow(0).toImage(), shot);
}

} // namespace

class TestWitnessedType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void namesInTheHall_data();
    void namesInTheHall();
    void numberInTheHall_data() { namesInTheHall_data(); }
    void numberInTheHall();
};

void TestWitnessedType::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs the X display that ./test starts");
    }
    toolkit::setEndSequence([](int) {});
}

void TestWitnessedType::cleanupTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        setScreenSize({1920, 1080});
    }
}

void TestWitnessedType::namesInTheHall_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

void TestWitnessedType::namesInTheHall()
{
    QFETCH(QSize, screen);
    QVERIFY(setScreenSize(screen));
    const QStringList names{QStringLiteral("علي"), QStringLiteral("فاطمة الزهراء"),
                            QStringLiteral("سارة"), QStringLiteral("عمر"), QStringLiteral("ليلى")};

    // The window as it always is, for the places of its controls.
    testsupport::MainWindowFixture plain(testsupport::windows1256Lines(names));
    QTRY_COMPARE(plain.form().size(), QGuiApplication::primaryScreen()->availableSize());
    const QList<QRect> places = placesOf(controlsOf(plain.form()));

    testsupport::MainWindowParts parts;
    QFile file(parts.namesFile());
    QVERIFY(file.open(QIODevice::WriteOnly) &&
            file.write(testsupport::windows1256Lines(names)) > 0);
    file.close();
    record::WitnessedSeedSource seeds;
    parts.witnessed = &seeds;
    names::MainWindow form(parts.services());
    form.blinkTimer.setEnabled(false);
    form.load();
    QTRY_COMPARE(form.size(), plain.form().size());
    QTRY_VERIFY(lineOf(&form)->accessibleName().startsWith(QStringLiteral("السحب 1 ")));
    valueBox(&form)->setText(QStringLiteral("4711"));
    form.drawButton.click();
    names::DrawWindow *draw = toolkit::loadedForm<names::DrawWindow>();
    QVERIFY(draw);
    draw->armTimer.fire();
    draw->closeTimer.fire();
    QTRY_VERIFY(form.isVisible());
    QTRY_VERIFY(lineOf(&form)->accessibleName().contains(QStringLiteral("رأس السجل: السحب 1،")));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(200);

    QCOMPARE(placesOf(controlsOf(form)), places);
    checkLine(&form, controlsOf(form),
              QStringLiteral("witnessed_names_%1x%2").arg(screen.width()).arg(screen.height()));
}

void TestWitnessedType::numberInTheHall()
{
    QFETCH(QSize, screen);
    QVERIFY(setScreenSize(screen));
    testsupport::NumberWindowParts plainParts;
    number::NumberWindow plain(plainParts.services());
    plain.load();
    const QList<QRect> places = placesOf(controlsOf(plain));

    testsupport::NumberWindowParts parts;
    record::WitnessedSeedSource seeds;
    parts.witnessed = &seeds;
    number::NumberWindow form(parts.services());
    form.load();
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.maximumBox.setText(QStringLiteral("75"));
    form.chooseButton.click();
    QTRY_VERIFY(lineOf(&form)->accessibleName().startsWith(QStringLiteral("السحب 1 ")));
    valueBox(&form)->setText(QStringLiteral("4711"));
    form.chooseButton.click();
    QVERIFY(form.tickTimer.isEnabled());
    while (form.tickTimer.isEnabled()) {
        form.tickTimer.fire();
    }
    QTRY_VERIFY(lineOf(&form)->accessibleName().contains(QStringLiteral("رأس السجل: السحب 1،")));
    QTest::qWait(200);

    // The number stands where a plain window's would, the labels' own size
    // aside: the result label fits its caption.
    QList<QRect> now = placesOf(controlsOf(form));
    now[4] = places[4];
    QCOMPARE(now, places);
    QVERIFY(form.screen()->availableGeometry().contains(form.frameGeometry()));
    checkLine(&form, controlsOf(form),
              QStringLiteral("witnessed_number_%1x%2").arg(screen.width()).arg(screen.height()));
}

DRAW_SOUND_TEST_MAIN(TestWitnessedType)
#include "tst_witnessed_type.moc"
