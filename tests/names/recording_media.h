// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_NAMES_RECORDING_MEDIA_H
#define TESTS_NAMES_RECORDING_MEDIA_H

#include "names/sound/media_service.h"
#include "names/sound/sound_engine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct SentCommand
{
    QString command;
    quint32 result = 0;
    QString reply; // the reply buffer as handed over
    int replySize = 0;
};

// Hands every command on to the real sound service and keeps what was sent and answered.
class RecordingMedia final : public names::MediaCommandService
{
public:
    quint32 sendString(const QString &command, QString &reply, int replySize) override
    {
        SentCommand sent{command, 0, reply, replySize};
        sent.result = service.sendString(command, reply, replySize);
        commands.append(sent);
        return sent.result;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const SentCommand &c : commands) {
            out.append(c.command);
        }
        return out;
    }

    names::SoundService service;
    QList<SentCommand> commands;
};

// Hands the path on to the platform's short paths and keeps what it was asked.
class RecordingShortPaths final : public names::ShortPathService
{
public:
    quint32 shortPathName(const QString &longPath, QString &buffer, quint32 bufferSize) override
    {
        asked.append(longPath);
        buffers.append(buffer);
        bufferSizes.append(bufferSize);
        return paths.shortPathName(longPath, buffer, bufferSize);
    }

    names::UnchangedShortPaths paths;
    QStringList asked;
    QStringList buffers; // as handed over
    QList<quint32> bufferSizes;
};

// Whether the service has a device open under the alias, as a caller finds
// out: opening the alias again is refused as a duplicate, and a path that
// names no file opens nothing otherwise.
inline bool isAliasOpen(names::MediaCommandService &service, const QString &alias)
{
    QString reply;
    return service.sendString(QStringLiteral("open waveaudio!/no/such/file.wav alias ") + alias,
                              reply, 0) == names::media_error::DuplicateAlias;
}

} // namespace testsupport

#endif
