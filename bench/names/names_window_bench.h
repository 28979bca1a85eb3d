// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef BENCH_NAMES_NAMES_WINDOW_BENCH_H
#define BENCH_NAMES_NAMES_WINDOW_BENCH_H

#include "names/evening_load.h"
#include "names/main_window.h"
#include "names/names_file/names_load.h"
#include "names/program_launcher.h"
#include "names/sound/sound_engine.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "toolkit/message_box.h"
#include "values/random_source.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <optional>

class QApplication;

namespace benchsupport {

// The typed-name benchmarks type this many times over this many UTF-8 names.
inline constexpr int TypingOverNames = 10'000'000;
inline constexpr int TypingRounds = 5;

// The names program's main window as the program makes it, with the real
// sound, record and seeds, over a names file of the bytes given in a folder
// of its own that also holds the program's choose.wav; loaded and shown.
// Given witnessed seeds, it holds witnessed draws, as with --witnessed; with
// an evening, an evening of prizes, as with --evening.
class NamesWindowBench
{
public:
    enum class Evening { No, Yes };

    NamesWindowBench(QApplication &application, const QByteArray &namesFile,
                     values::RandomSource &random, record::WitnessedSeedSource *witnessed = nullptr,
                     Evening evening = Evening::No);

    bool isValid() const { return m_valid; }
    QString namesFile() const;
    names::MainWindow &form() { return *m_form; }
    // Opens the window's entry box and waits until the work that follows the
    // start (the look-alike search, the picture workers) is done.
    names::MainWindow &openEntry();

private:
    QTemporaryDir m_folder;
    bool m_valid = false;
    names::DesktopLauncher m_launcher;
    toolkit::ModalMessageBox m_messages;
    names::SoundEngine m_sound;
    record::SystemSeedSource m_seeds;
    std::optional<record::DrawRecorder> m_recorder;
    std::optional<names::NamesLoad> m_load;
    std::optional<names::EveningLoad> m_evening;
    std::optional<names::MainWindow> m_form;
};

// Types the name into the window's entry box and presses Enter with a watch
// on the window's thread looking every millisecond; returns the longest gap
// between two looks until the file at path has grown by the name, or -1 when
// it does not within 10 s.
double longestStall(names::MainWindow &form, const QString &path, const QString &name);

// Runs the event loop for the time given.
void waitMs(int ms);

} // namespace benchsupport

#endif
