#ifndef TESTS_NAMES_MAIN_WINDOW_FIXTURE_H
#define TESTS_NAMES_MAIN_WINDOW_FIXTURE_H

#include "toolkit/message_box.h"
#include "names/main_window.h"
#include "names/program_launcher.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace testsupport {

// Records what the editor is started on; `starts` false: no editor starts at
// once, `failsLater`: the opener starts but gives up when the test says so.
class RecordingLauncher final : public names::ProgramLauncher
{
public:
    bool openInEditor(const QString &path, std::function<void()> failedLater) override
    {
        opened.append(path);
        laterFailure = std::move(failedLater);
        return starts;
    }
    QStringList opened;
    bool starts = true;
    std::function<void()> laterFailure;
};

// The names as the program writes them: Windows-1256, CR LF after each.
QByteArray windows1256Lines(const QStringList &names);

// A main window in a folder of its own, loaded (and so shown), with a fixed
// random sequence, fixed draw seeds, recorded messages and editor calls. Its blink timer is
// stopped: the tests tick it on demand.
class MainWindowFixture
{
public:
    // No names file at all when fileBytes is null.
    explicit MainWindowFixture(const QByteArray &fileBytes, QList<double> randoms = {0.0});
    // names.txt as setUp makes it at the path it is given (a folder, a pipe).
    explicit MainWindowFixture(const std::function<void(const QString &)> &setUp,
                               QList<double> randoms = {0.0});

    names::Form1 &form() { return *m_form; }
    QString namesFile() const;
    QByteArray fileBytes() const;

    QTemporaryDir dir;
    SequenceRandom random;
    FixedSeeds seeds;
    RecordingLauncher launcher;
    RecordingMessages messages;

private:
    void load();

    std::unique_ptr<names::Form1> m_form;
};

} // namespace testsupport

#endif
