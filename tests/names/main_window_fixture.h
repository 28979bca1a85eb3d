// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_NAMES_MAIN_WINDOW_FIXTURE_H
#define TESTS_NAMES_MAIN_WINDOW_FIXTURE_H

#include "names/draw_window.h"
#include "names/evening_load.h"
#include "names/main_window.h"
#include "names/names_file/names_load.h"
#include "names/program_launcher.h"
#include "names/sound/sound_engine.h"
#include "record/draw_recorder.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/message_box.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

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

// A label's text as the hall sees it: without the isolate round a name,
// which has no glyph.
QString withoutIsolate(QString shown);

// The main window's services as a test builds them, in a folder of its own:
// a fixed random sequence, fixed draw seeds, recorded messages and editor
// calls, the real sound player (or the test's own) and a record in the folder.
class MainWindowParts
{
public:
    explicit MainWindowParts(QList<double> randoms = {0.0});
    Q_DISABLE_COPY_MOVE(MainWindowParts)

    // Begins the read of the folder's names file: write it first.
    names::MainWindowServices services();
    QString namesFile() const;

    QTemporaryDir dir;
    SequenceRandom random;
    FixedSeeds seeds;
    RecordingLauncher launcher;
    RecordingMessages messages;
    names::SoundEngine realSound;
    names::SoundEngine *sound = &realSound;
    record::DrawRecorder recorder;
    // Set for a window that holds witnessed draws.
    record::WitnessedSeedSource *witnessed = nullptr;
    // Set for a window that holds an evening of prizes.
    names::EveningLoad *evening = nullptr;
    std::optional<names::NamesLoad> namesLoad;
};

// A main window built from such parts, loaded (and so shown). Its blink timer
// is stopped: the tests tick it on demand.
class MainWindowFixture : public MainWindowParts
{
public:
    // No names file at all when fileBytes is null.
    explicit MainWindowFixture(const QByteArray &fileBytes, QList<double> randoms = {0.0});
    // names.txt as setUp makes it at the path it is given (a folder, a pipe).
    explicit MainWindowFixture(const std::function<void(const QString &)> &setUp,
                               QList<double> randoms = {0.0});

    names::MainWindow &form() { return *m_form; }
    QByteArray fileBytes() const;

private:
    void load();

    std::unique_ptr<names::MainWindow> m_form;
};

} // namespace testsupport

#endif
