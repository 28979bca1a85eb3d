// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/sound/wave_file.h"

#include <QFile>
#include <QtEndian>

namespace names {

namespace {

// Loads the whole file into memory and walks its chunks from offset 12, just past the RIFF header.
// A "fmt " chunk sets how the samples are laid out, and the first "data" chunk after a usable one
// ends the walk. The two readers below check no bounds, so the caller first makes sure the bytes
// are there.
constexpr quint16 PcmFormat = 1;
constexpr quint16 FloatFormat = 3;
constexpr quint16 ExtensibleFormat = 0xFFFE;
// A sound file larger than this is not one for the end of a draw.
constexpr qint64 LargestFile = 64 * 1024 * 1024;

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 longWord(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

std::optional<WaveSound> readWaveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestFile) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    WaveSound sound;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = longWord(bytes, at + 4);
        const qsizetype body = at + 8;
        // A chunk may claim more than the file holds: with 1000 claimed and 600 left, 600 are
        // used.
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            quint16 format = word(bytes, body);
            sound.channels = word(bytes, body + 2);
            // A rate above the range of int turns negative here and is refused by the check for a
            // rate below 1.
            sound.rate = int(longWord(bytes, body + 4));
            sound.bitsPerSample = word(bytes, body + 14);
            if (format == ExtensibleFormat && available >= 26) {
                // The first two bytes of the sub-format's GUID name the format.
                format = word(bytes, body + 24);
            }
            sound.floatingPoint = format == FloatFormat;
            // Assigned, not just set to true: after a format of another kind, "data" chunks are
            // passed over and the result is nothing.
            haveFormat = format == PcmFormat || format == FloatFormat;
        } else if (id == "data" && haveFormat) {
            sound.samples = bytes.mid(body, available);
            const bool sizeKnown = sound.bitsPerSample == 8 || sound.bitsPerSample == 16 ||
                                   sound.bitsPerSample == 24 || sound.bitsPerSample == 32;
            if (!sizeKnown || sound.channels < 1 || sound.rate < 1 ||
                (sound.floatingPoint && sound.bitsPerSample != 32)) {
                return std::nullopt;
            }
            return sound;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace names
