/*
 * Checks that editNames hands the launcher the path of names.txt once and unaltered. Each data row
 * gives a folder and the launcher's answer; the test builds the path with namesFilePath, runs
 * editNames against a recording launcher and compares what was recorded.
 */
#include "name_draw/names_file.h"
#include "name_draw/program_launcher.h"

#include <QTest>

namespace {

// Records what the editor would have been started on.
class RecordingLauncher final : public name_draw::ProgramLauncher
{
public:
    explicit RecordingLauncher(bool starts) : m_starts(starts) {}

    bool openInEditor(const QString &path) override
    {
        m_paths.append(path);
        // The path is recorded before the answer is given, so a refused start leaves its trace
        // too.
        return m_starts;
    }

    QStringList paths() const { return m_paths; }

private:
    bool m_starts = true;
    QStringList m_paths;
};

} // namespace

class TestEditNames : public QObject
{
    Q_OBJECT

private slots:
    void pathReachesEditorWhole_data();
    void pathReachesEditorWhole();
};

void TestEditNames::pathReachesEditorWhole_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("starts");

    QTest::newRow("blanks and arabic letters") << u"/home/سارة/سحب الجوائز  2"_qs << true;
    QTest::newRow("a shell's special characters") << u"/tmp/a;b $(x) 'c\" & d"_qs << true;
    QTest::newRow("no editor starts") << u"/tmp/سحب الجوائز"_qs << false;
}

void TestEditNames::pathReachesEditorWhole()
{
    QFETCH(QString, folder);
    QFETCH(bool, starts);
    RecordingLauncher launcher(starts);

    const QString path = name_draw::namesFilePath(folder);
    name_draw::editNames(path, launcher);

    QCOMPARE(path, folder + "/names.txt");
    // Comparing the whole list also catches a repeated call: a second try after a refused start
    // would make two entries.
    QCOMPARE(launcher.paths(), QStringList{path});
}

QTEST_GUILESS_MAIN(TestEditNames)
#include "tst_edit_names.moc"
