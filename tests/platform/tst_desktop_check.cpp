// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Whether the toolkit will find a display, asked before it starts, under the
// platforms and displays a user's environment names.
#include "platform/display.h"

#include <QByteArrayList>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// Sets the display variables as each data row asks, calls hasGraphicalDesktop with a matching
// argument list and compares the answer. The process environment is the shared state: initTestCase
// saves the real DISPLAY, cleanup empties the variables after every row, and cleanupTestCase puts
// the saved value back. A local socket stands in for a Wayland compositor throughout, and the last
// test uses the real X display if there is one.
class TestDesktopCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void hasGraphicalDesktop_data();
    void hasGraphicalDesktop();
    void aRealXDisplayCounts();

private:
    QByteArray m_testDisplay;
    QTemporaryDir m_runtime;
    QLocalServer m_wayland;
};

void TestDesktopCheck::initTestCase()
{
    // Must come before cleanup(), which unsets DISPLAY.
    m_testDisplay = qgetenv("DISPLAY");
    cleanup();
    // A socket where a Wayland compositor would listen; nobody has to answer.
    QVERIFY(m_wayland.listen(m_runtime.filePath("wayland-7")));
}

void TestDesktopCheck::cleanupTestCase()
{
    qputenv("DISPLAY", m_testDisplay);
}

void TestDesktopCheck::cleanup()
{
    // Qt Test calls this after each data row too, so a variable that a row leaves alone is truly
    // unset and not left over from the row before.
    for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
        qunsetenv(name);
    }
}

void TestDesktopCheck::hasGraphicalDesktop_data()
{
    // A null QByteArray() leaves the variable unset, while QByteArray("") sets it to an empty
    // value; the rows need both.
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("expected");

    const QByteArrayList none;
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << none << false;
    QTest::newRow("a display that does not exist")
        << QByteArray(":9731") << QByteArray() << QByteArray() << none << false;
    QTest::newRow("an empty platform is no choice")
        << QByteArray() << QByteArray("") << QByteArray() << none << false;
    QTest::newRow("offscreen") << QByteArray() << QByteArray("offscreen") << QByteArray() << none
                               << true;
    QTest::newRow("offscreen with options")
        << QByteArray() << QByteArray("offscreen:configfile=x.json") << QByteArray() << none
        << true;
    QTest::newRow("a VNC server") << QByteArray() << QByteArray("vnc") << QByteArray() << none
                                  << true;
    QTest::newRow("X asked for, none there")
        << QByteArray(":9731") << QByteArray("xcb") << QByteArray() << none << false;
    QTest::newRow("Wayland asked for, none there")
        << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << none << false;
    // This name matches the socket opened in initTestCase; the wayland-0 of the row before has
    // none in that folder.
    QTest::newRow("Wayland socket")
        << QByteArray() << QByteArray("wayland") << QByteArray("wayland-7") << none << true;
    QTest::newRow("a Wayland session's socket, no platform named")
        << QByteArray() << QByteArray() << QByteArray("wayland-7") << none << true;
    // xcb fails for want of a display, and offscreen, which needs none, decides.
    QTest::newRow("a list: the second one works")
        << QByteArray() << QByteArray("xcb;offscreen") << QByteArray() << none << true;
    // The variable alone would give false, so true shows that the argument won. The next row turns
    // this round: offscreen in the variable, xcb in the argument, false.
    QTest::newRow("the platform argument comes first")
        << QByteArray() << QByteArray("xcb") << QByteArray()
        << QByteArrayList{"-platform", "offscreen"} << true;
    QTest::newRow("the platform argument with two dashes")
        << QByteArray() << QByteArray("offscreen") << QByteArray()
        << QByteArrayList{"--platform", "xcb"} << false;
    QTest::newRow("a display argument that does not exist")
        << QByteArray() << QByteArray("xcb") << QByteArray() << QByteArrayList{"-display", ":9731"}
        << false;
}

void TestDesktopCheck::hasGraphicalDesktop()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, expected);
    if (!display.isNull()) {
        qputenv("DISPLAY", display);
    }
    if (!platform.isNull()) {
        qputenv("QT_QPA_PLATFORM", platform);
    }
    // Set for every row, so that WAYLAND_DISPLAY alone decides whether the socket is found.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    if (!wayland.isNull()) {
        qputenv("WAYLAND_DISPLAY", wayland);
    }
    QByteArrayList argumentList{"program"};
    argumentList += arguments;
    std::vector<char *> argv;
    // The pointers lead into the list's own buffers, so the loop goes by reference and the list
    // must stay unchanged until the call is over.
    for (QByteArray &a : argumentList) {
        argv.push_back(a.data());
    }
    // The closing null is not counted: two arguments give a count of 3 and four entries here.
    argv.push_back(nullptr);
    QCOMPARE(platform::hasGraphicalDesktop(int(argumentList.size()), argv.data()), expected);
}

void TestDesktopCheck::aRealXDisplayCounts()
{
    if (m_testDisplay.isEmpty()) {
        QSKIP("no X display (./test starts one)");
    }
    qputenv("DISPLAY", m_testDisplay);
    char program[] = "program";
    char *argv[] = {program, nullptr};
    QVERIFY(platform::hasGraphicalDesktop(1, argv));
    // Asked twice: first with no platform named, then with xcb named outright.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QVERIFY(platform::hasGraphicalDesktop(1, argv));
}

// Starts without a GUI application, so the test itself needs no display while it takes DISPLAY
// away.
QTEST_GUILESS_MAIN(TestDesktopCheck)
#include "tst_desktop_check.moc"
