// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/program_end.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace toolkit {

namespace {

struct ProgramEnd
{
    bool ending = false;
    // True while the sequence runs: a message box of it pumps events, and a
    // handler reached from there must not start the end a second time.
    bool inSequence = false;
    EndSequence sequence;
};

ProgramEnd &programEnd()
{
    static ProgramEnd state;
    return state;
}

} // namespace

void doEvents()
{
    if (programEnd().ending) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void endProgram(int status)
{
    ProgramEnd &state = programEnd();
    state.ending = true;
    if (!state.sequence) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    if (state.inSequence) {
        return;
    }
    state.inSequence = true;
    state.sequence(status);
    state.inSequence = false;
}

bool isProgramEnding()
{
    return programEnd().ending;
}

void setEndSequence(EndSequence sequence)
{
    ProgramEnd &state = programEnd();
    state.sequence = std::move(sequence);
    state.ending = false;
    state.inSequence = false;
}

} // namespace toolkit
