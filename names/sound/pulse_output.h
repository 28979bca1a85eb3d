// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_SOUND_PULSE_OUTPUT_H
#define NAMES_SOUND_PULSE_OUTPUT_H

#include "names/sound/wave_file.h"

#include <functional>

namespace names {

// Plays a sound through the sound server on a connection of its own, made
// afresh for each sound, to the server's default output as it is now: a
// server that went away and came back, or a default output that moved (a
// projector or a speaker plugged in), is where the next sound goes. Blocks
// the calling thread, the sound thread, while the sound plays; asks
// keepPlaying every few milliseconds and stops at once when it says no.
// False when no server took the sound.
bool playThroughServer(const WaveSound &sound, const std::function<bool()> &keepPlaying);

} // namespace names

#endif
