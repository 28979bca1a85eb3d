// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The editor button: the names file reaches the editor whole, and when no
// editor can be started the operator is told so.
#include "names/names_file/names_file.h"
#include "names/program_launcher.h"
#include "tests/names/main_window_fixture.h"
#include "tests/names/sound_test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder of its own as the whole PATH, with, when asked, an xdg-open that
// notes its arguments one per line and ends with the given status.
class OpenerPath
{
public:
    explicit OpenerPath(int exitStatus = -1)
    {
        if (exitStatus >= 0) {
            QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
            if (script.open(QIODevice::WriteOnly)) {
                script.write(
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
                    "exit " +
                    QByteArray::number(exitStatus) + "\n");
                script.close();
                script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~OpenerPath() { qputenv("PATH", m_oldPath); }

    QString arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("xdg-open.args")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

class TestEditNames : public QObject
{
    Q_OBJECT

private slots:
    void pathReachesEditorWhole_data();
    void pathReachesEditorWhole();
    void withoutAnyOpenerNoEditorIsTold();
    void anOpenerThatGivesUpIsTold_data();
    void anOpenerThatGivesUpIsTold();
    void theOperatorIsToldWhenNoEditorStarts_data();
    void theOperatorIsToldWhenNoEditorStarts();
};

void TestEditNames::pathReachesEditorWhole_data()
{
    QTest::addColumn<QString>("folder");

    QTest::newRow("blanks and arabic letters") << u"سحب الجوائز  2"_qs;
    QTest::newRow("a shell's special characters") << u"a;b $(x) 'c\" & d"_qs;
}

void TestEditNames::pathReachesEditorWhole()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(folder));
    const QString path = names::namesFilePath(dir.filePath(folder));
    QCOMPARE(path, dir.filePath(folder) + "/names.txt");
    OpenerPath opener(0);
    names::DesktopLauncher launcher;
    int noEditor = 0;

    names::editNames(path, launcher, [&] { ++noEditor; });

    QTRY_COMPARE(opener.arguments(), path + "\n");
    QTest::qWait(100);
    QCOMPARE(noEditor, 0);
}

void TestEditNames::withoutAnyOpenerNoEditorIsTold()
{
    // No xdg-open and nothing else that could open a file on the PATH.
    OpenerPath nothing;
    names::DesktopLauncher launcher;
    int noEditor = 0;
    names::editNames(QDir::temp().filePath("names.txt"), launcher, [&] { ++noEditor; });
    QCOMPARE(noEditor, 1);
}

void TestEditNames::anOpenerThatGivesUpIsTold_data()
{
    QTest::addColumn<int>("status");
    // What xdg-open ends with when a tool it needs is missing (an editor that
    // wants a terminal where there is none) and when the opening failed.
    QTest::newRow("a tool is missing") << 3;
    QTest::newRow("the opening failed") << 4;
}

void TestEditNames::anOpenerThatGivesUpIsTold()
{
    QFETCH(int, status);
    OpenerPath opener(status);
    names::DesktopLauncher launcher;
    int noEditor = 0;
    names::editNames(QDir::temp().filePath("names.txt"), launcher, [&] { ++noEditor; });
    QCOMPARE(noEditor, 0); // not yet: the opener has not answered
    QTRY_COMPARE(noEditor, 1);
}

void TestEditNames::theOperatorIsToldWhenNoEditorStarts_data()
{
    QTest::addColumn<bool>("startsAtOnce");
    QTest::newRow("nothing starts") << false;
    QTest::newRow("the opener gives up") << true;
}

void TestEditNames::theOperatorIsToldWhenNoEditorStarts()
{
    QFETCH(bool, startsAtOnce);
    testsupport::MainWindowFixture w(testsupport::windows1256Lines({"سارة"}));
    w.launcher.starts = startsAtOnce;
    w.form().editNamesButton.click();
    QCOMPARE(w.launcher.opened, QStringList{w.namesFile()});
    if (startsAtOnce) {
        QVERIFY(w.messages.prompts.isEmpty());
        w.launcher.laterFailure();
    }
    QCOMPARE(w.messages.prompts.size(), 1);
    const QString message = w.messages.prompts.first();
    QVERIFY2(message.startsWith(u"تعذّر فتح ملف الأسماء"_qs), qPrintable(message));
    QVERIFY(message.contains(QDir::toNativeSeparators(w.namesFile())));
    // The list and the program go on as before.
    QCOMPARE(w.form().namesList.count(), 1);
}

DRAW_SOUND_TEST_MAIN(TestEditNames)
#include "tst_edit_names.moc"
