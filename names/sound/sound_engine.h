// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_SOUND_SOUND_ENGINE_H
#define NAMES_SOUND_SOUND_ENGINE_H

#include <QString>
#include <QtGlobal>

#include <memory>

namespace names {

class MediaCommandService;

// Turns a path into its short form. An interface, so that tests can hand out any form.
class ShortPathService
{
public:
    virtual ~ShortPathService() = default;
    // Writes the short form of `longPath` and a terminating NUL into `buffer` (which holds at
    // least `bufferSize` characters) and returns its length without the NUL; 0 when there is
    // none (for a missing file). A form that does not fit is not written, and the size it would
    // need, NUL included, is returned.
    virtual quint32 shortPathName(const QString &longPath, QString &buffer, quint32 bufferSize) = 0;
};

// Paths have no short forms here: the short form of an existing file or folder is its path.
class UnchangedShortPaths final : public ShortPathService
{
public:
    quint32 shortPathName(const QString &longPath, QString &buffer, quint32 bufferSize) override;
};

// Plays one wave file at a time in the background, under the media alias "wav". It keeps
// nothing of its own: the open device lives in the media service from one call to the next.
class SoundEngine
{
public:
    // With our own sound service and paths as they are.
    SoundEngine();
    SoundEngine(MediaCommandService &media, ShortPathService &paths);
    ~SoundEngine();
    Q_DISABLE_COPY_MOVE(SoundEngine)

    // Stops and closes any earlier sound, then starts this one and returns at once with the
    // result of the play command. A missing file plays nothing and gives a non-zero code.
    quint32 playWave(const QString &path);
    void stopSounds();
    // The results of "close wav" and "close midi".
    quint32 stopWave();
    quint32 stopMidi();
    // The short form of the whole path, or the empty text when it has none.
    QString shortPath(const QString &path);

private:
    std::unique_ptr<MediaCommandService> m_ownMedia;
    std::unique_ptr<ShortPathService> m_ownPaths;
    MediaCommandService &m_media;
    ShortPathService &m_paths;
};

} // namespace names

#endif
