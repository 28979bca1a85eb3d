// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_RUN_RECORD_H
#define APP_RUN_RECORD_H

#include "app/command_line.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"

#include <QString>

#include <optional>

class QWidget;

namespace toolkit {
class MessageBox;
}

namespace app {

// The draw seeds and the record of one run of a program, as its command line
// asks for them.
class RunRecord
{
public:
    RunRecord(const DrawCommandLine &line, const QString &folder);
    Q_DISABLE_COPY_MOVE(RunRecord)

    record::DrawSeedSource &seeds();
    // The witnessed draws' seeds, when the command line asks for them.
    record::WitnessedSeedSource *witnessed()
    {
        return m_witnessedSeeds ? &*m_witnessedSeeds : nullptr;
    }
    record::DrawRecorder &recorder() { return m_recorder; }

    // At the program's end: waits for the rows still pending, then tells the
    // operator over the window, once, when some could not be written.
    void finish(toolkit::MessageBox &messages, QWidget *window);

private:
    record::SystemSeedSource m_systemSeeds;
    std::optional<record::PublicSeedSource> m_publicSeeds;
    std::optional<record::WitnessedSeedSource> m_witnessedSeeds;
    record::DrawRecorder m_recorder;
};

} // namespace app

#endif
