// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_NUMBER_NUMBER_WINDOW_PARTS_H
#define TESTS_NUMBER_NUMBER_WINDOW_PARTS_H

#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/program_end.h"

#include <QTemporaryDir>

namespace testsupport {

// The number window's services as a test builds them: a fixed random
// sequence, recorded messages, fixed draw seeds and a record in a folder of
// its own, with the real event pump unless the test gives its own.
struct NumberWindowParts
{
    explicit NumberWindowParts(QList<double> randoms = {0.5});
    Q_DISABLE_COPY_MOVE(NumberWindowParts)

    number::NumberWindowServices services(number::EventPump pump = toolkit::doEvents);

    QTemporaryDir folder;
    SequenceRandom random;
    RecordingMessages messages;
    FixedSeeds seeds;
    record::DrawRecorder recorder{record::drawRecordPath(folder.path())};
    // Set for a window that holds witnessed draws.
    record::WitnessedSeedSource *witnessed = nullptr;
};

} // namespace testsupport

#endif
