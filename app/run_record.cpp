// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/run_record.h"

#include "record/draw_record.h"
#include "toolkit/message_box.h"

namespace app {

namespace {

// How many draws went unrecorded: the record shows each as a gap in its numbers.
QString notRecorded(int lost)
{
    return QStringLiteral("تعذّر حفظ سجل السحوبات (draws.csv) في مجلد البرنامج. نتائج السحب "
                          "عُرضت كما هي، لكن %1 منها لم يُسجَّل.")
        .arg(lost);
}

} // namespace

RunRecord::RunRecord(const DrawCommandLine &line, const QString &folder)
    : m_recorder(record::drawRecordPath(folder))
{
    if (line.publicSeed) {
        m_publicSeeds.emplace(*line.publicSeed);
    }
    if (line.witnessed) {
        m_witnessedSeeds.emplace();
    }
}

record::DrawSeedSource &RunRecord::seeds()
{
    if (m_publicSeeds) {
        return *m_publicSeeds;
    }
    if (m_witnessedSeeds) {
        return *m_witnessedSeeds;
    }
    // Neither option was given.
    return m_systemSeeds;
}

void RunRecord::finish(toolkit::MessageBox &messages, QWidget *window)
{
    // Flushed first, since a row still pending could fail after hasFailed was asked.
    m_recorder.flush();
    if (m_recorder.hasFailed()) {
        messages.showMessage(window, notRecorded(m_recorder.lost()));
    }
}

} // namespace app
