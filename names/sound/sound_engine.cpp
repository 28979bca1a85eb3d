// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/sound/sound_engine.h"

#include "names/sound/media_service.h"

#include <QFileInfo>

namespace names {

namespace {

// Plays and silences sounds by sending command texts to a media service. A play closes the
// previous sound, gets the file's path from the path service, then opens it under the alias wav
// and starts it. Each sequence answers with its last command's code alone; earlier failures are
// dropped.
constexpr int ReplySize = 128;
constexpr int ShortPathChars = 165;
constexpr quint32 ShortPathSize = 164;

QString replyBuffer()
{
    return QString(ReplySize, QLatin1Char(' '));
}

} // namespace

quint32 UnchangedShortPaths::shortPathName(const QString &longPath, QString &buffer,
                                           quint32 bufferSize)
{
    if (longPath.isEmpty() || longPath.contains(QChar(0)) || !QFileInfo::exists(longPath)) {
        return 0;
    }
    const auto length = quint32(longPath.size());
    if (length + 1 > bufferSize) {
        return length + 1;
    }
    // The NUL goes over too but is not counted in the result, so callers cut the buffer to the
    // returned length.
    buffer.replace(0, longPath.size() + 1, longPath + QChar(0));
    return length;
}

// The references bind to the owned services, so those must be initialised first.
SoundEngine::SoundEngine()
    : m_ownMedia(std::make_unique<SoundService>()),
      m_ownPaths(std::make_unique<UnchangedShortPaths>()), m_media(*m_ownMedia),
      m_paths(*m_ownPaths)
{
}

// Nothing is owned here: both services must outlive the engine.
SoundEngine::SoundEngine(MediaCommandService &media, ShortPathService &paths)
    : m_media(media), m_paths(paths)
{
}

SoundEngine::~SoundEngine() = default;

quint32 SoundEngine::playWave(const QString &path)
{
    // While wav is still open, SoundService refuses another open under that alias.
    stopSounds();
    QString reply = replyBuffer();
    const QString shortForm = shortPath(path);
    m_media.sendString(QStringLiteral("open waveaudio!") + shortForm + QStringLiteral(" alias wav"),
                       reply, ReplySize);
    // If the open failed, no wav exists and SoundService answers InvalidDeviceName here, not the
    // open's own code.
    return m_media.sendString(QStringLiteral("play wav"), reply, ReplySize);
}

void SoundEngine::stopSounds()
{
    stopWave();
    stopMidi();
}

quint32 SoundEngine::stopWave()
{
    QString reply = replyBuffer();
    m_media.sendString(QStringLiteral("stop wav"), reply, ReplySize);
    return m_media.sendString(QStringLiteral("close wav"), reply, ReplySize);
}

quint32 SoundEngine::stopMidi()
{
    QString reply = replyBuffer();
    m_media.sendString(QStringLiteral("stop midi"), reply, ReplySize);
    return m_media.sendString(QStringLiteral("close midi"), reply, ReplySize);
}

QString SoundEngine::shortPath(const QString &path)
{
    QString buffer(ShortPathChars, QChar(0));
    quint32 length = m_paths.shortPathName(path, buffer, ShortPathSize);
    if (length >= ShortPathSize) {
        // The short form did not fit. Here paths have no short forms, so it is
        // the whole path, and a program folder deep in a home folder easily
        // passes 163 characters: ask again with room for it rather than draw
        // in silence.
        const quint32 needed = length;
        // For a path of 164 characters the first call returns 165; the second gets room for 166
        // and returns 164.
        buffer = QString(qsizetype(needed) + 1, QChar(0));
        length = m_paths.shortPathName(path, buffer, needed + 1);
        if (length >= needed + 1) {
            return {};
        }
    }
    return buffer.left(qsizetype(length));
}

} // namespace names
