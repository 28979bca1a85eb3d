// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_SOUND_WAVE_FILE_H
#define NAMES_SOUND_WAVE_FILE_H

#include <QByteArray>
#include <QString>

#include <optional>

namespace names {

// The samples of a wave file and how to play them: linear PCM of 8, 16, 24
// or 32 bits, or 32-bit floats, at any rate and with any number of channels.
struct WaveSound
{
    int bitsPerSample = 16;
    bool floatingPoint = false;
    int rate = 44100;
    int channels = 1;
    QByteArray samples;
};

// The sound in a RIFF/WAVE file; nothing when the file cannot be read or
// holds no sound in a form named above.
std::optional<WaveSound> readWaveFile(const QString &path);

} // namespace names

#endif
