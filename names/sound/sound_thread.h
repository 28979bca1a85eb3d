// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_SOUND_SOUND_THREAD_H
#define NAMES_SOUND_SOUND_THREAD_H

#include <QtGlobal>

#include <functional>

namespace names {

// The thread on which the program's sounds are loaded, played and stopped.
// Connecting to the sound server and playing through it wait for the
// server's answer: tens of seconds when the server is stuck or stopped. On
// this thread such a wait holds up only the sounds, never the windows.
namespace sound_thread {

// Runs the job on the sound thread, after every job posted before it, and
// returns at once. The thread starts with the first job.
void post(std::function<void()> job);

// Lets the jobs posted so far run, then ends the thread, waiting at most
// `timeoutMs` for it. False when the thread is still held up by the sound
// server; it is then left to itself. True when it was never started.
bool finish(int timeoutMs);

} // namespace sound_thread

} // namespace names

#endif
