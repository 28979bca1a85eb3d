// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/gui_input.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/program_end.h"
#include "toolkit/text_box.h"
#include "toolkit/timer.h"
#include "values/values.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace toolkit;

namespace {

// How many copies of a handler's closure are alive; a closure destroyed while
// its own call still runs shows as none at all.
int liveClosures = 0;

struct ClosureWatch
{
    ClosureWatch() { ++liveClosures; }
    ClosureWatch(const ClosureWatch &) { ++liveClosures; }
    ClosureWatch &operator=(const ClosureWatch &) = default;
    ~ClosureWatch() { --liveClosures; }
};

} // namespace

// A handler that fails never takes the program down: its remaining steps are
// dropped, the failure is reported on standard error, and the next event runs
// the handler again.
class TestHandlerErrors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aClickWhoseHandlerThrowsIsReportedAndTheNextClickRuns();
    void aTickWhoseHandlerThrowsIsReportedAndTheTimerGoesOn();
    void aKeyWhoseHandlerThrowsStillReachesTheBox();
    void aPictureClickWhoseHandlerThrowsIsReported();
    void aTimerHandlerThatUnloadsItsWindowFinishesItsOwnCall();

private:
    int m_ends = 0;
};

void TestHandlerErrors::init()
{
    m_ends = 0;
    setEndSequence([this](int) { ++m_ends; });
}

void TestHandlerErrors::aClickWhoseHandlerThrowsIsReportedAndTheNextClickRuns()
{
    Form form;
    Button button(&form);
    button.setGeometry(0, 0, 1500, 600);
    // A value that does not fit, as a dot's colour out of a wrong random number would be.
    int started = 0;
    int finished = 0;
    button.onClick([&] {
        ++started;
        (void)values::toInt16(1e9);
        ++finished;
    });
    form.showForm();

    QTest::ignoreMessage(QtWarningMsg, "Click handler stopped: Overflow");
    QTest::mouseClick(button.button(), Qt::LeftButton);
    QTest::ignoreMessage(QtWarningMsg, "Click handler stopped: Overflow");
    QTest::mouseClick(button.button(), Qt::LeftButton);
    QCOMPARE(started, 2);
    QCOMPARE(finished, 0);
    QCOMPARE(m_ends, 0);
}

void TestHandlerErrors::aTickWhoseHandlerThrowsIsReportedAndTheTimerGoesOn()
{
    Form form;
    Timer timer(&form, 5, false);
    int ticks = 0;
    timer.onTimer([&] {
        ++ticks;
        if (ticks == 1) {
            throw std::runtime_error("no value");
        }
        if (ticks == 2) {
            throw 42; // not even an exception class
        }
    });
    QTest::ignoreMessage(QtWarningMsg, "Timer handler stopped: no value");
    QTest::ignoreMessage(QtWarningMsg, "Timer handler stopped: unknown error");
    timer.setEnabled(true);
    QTRY_VERIFY(ticks >= 3);
    QVERIFY(timer.isEnabled());
}

void TestHandlerErrors::aKeyWhoseHandlerThrowsStillReachesTheBox()
{
    Form form;
    TextBox box(&form);
    box.setGeometry(0, 0, 3000, 500);
    QList<int> codes;
    box.onKeyPress([&](int code) {
        codes.append(code);
        throw std::runtime_error("no room");
    });
    form.showForm();
    QTest::ignoreMessage(QtWarningMsg, "KeyPress handler stopped: no room");
    QTest::ignoreMessage(QtWarningMsg, "KeyPress handler stopped: no room");
    testsupport::typeText(box.lineEdit(), QStringLiteral("سا"));
    QCOMPARE(codes, (QList<int>{0x633, 0x627}));
    QCOMPARE(box.text(), QStringLiteral("سا"));
}

void TestHandlerErrors::aPictureClickWhoseHandlerThrowsIsReported()
{
    Form form;
    Image image(&form);
    image.setGeometry(0, 0, 1500, 1500);
    int clicks = 0;
    image.onClick([&] {
        ++clicks;
        throw std::runtime_error("no picture");
    });
    form.showForm();
    QTest::ignoreMessage(QtWarningMsg, "Click handler stopped: no picture");
    QTest::mouseClick(image.widget(), Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestHandlerErrors::aTimerHandlerThatUnloadsItsWindowFinishesItsOwnCall()
{
    QPointer<Form> form = new Form;
    form->load();
    auto *timer = new Timer(form, 5, true);
    int liveAfterUnload = -1;
    // Large enough a closure that it lives on the heap, where freeing it
    // under its own call is a real fault.
    const QString text = QStringLiteral("closing the window from its own tick");
    timer->onTimer([&, form, text, watch = ClosureWatch()] {
        form->unload();
        liveAfterUnload = liveClosures;
        QCOMPARE(text.size(), 36);
    });
    QTRY_VERIFY(liveAfterUnload >= 0);
    QVERIFY(liveAfterUnload > 0);
    QCOMPARE(m_ends, 1); // it was the only window
    QTRY_VERIFY(form.isNull());
    QCOMPARE(liveClosures, 0);
}

QTEST_MAIN(TestHandlerErrors)
#include "tst_handler_errors.moc"
