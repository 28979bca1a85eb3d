#ifndef NAMES_SOUND_SOUND_THREAD_H
#define NAMES_SOUND_SOUND_THREAD_H

#include <QtGlobal>

#include <functional>

namespace names {

// The thread on which the program's sounds are loaded, started and stopped.
// The toolkit's sound objects talk to the sound server on the thread that
// uses them, and connecting, opening a stream or closing one waits for the
// server's answer: tens of seconds when the server is stuck or stopped. On
// this thread such a wait holds up only the sounds, never the windows.
//
// There is one for the whole program: the toolkit keeps one connection to
// the sound server for the whole process, bound to the thread that made it.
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
