// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_SOUND_MEDIA_SERVICE_H
#define NAMES_SOUND_MEDIA_SERVICE_H

#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>

namespace names {

// Takes media command texts ("open waveaudio!<path> alias <name>", "play <name>", ...) and
// answers with a result code, 0 for success. Every command returns as soon as it is carried
// out or started; none waits for a sound. An interface, so that tests can record what is sent.
class MediaCommandService
{
public:
    virtual ~MediaCommandService() = default;
    // `reply` is a buffer of `replySize` characters that the service may write an answer into.
    virtual quint32 sendString(const QString &command, QString &reply, int replySize) = 0;
};

// Result codes of SoundService for each failure, the numbers that callers of a
// media command interface look for.
namespace media_error {
inline constexpr quint32 UnrecognizedKeyword = 259; // a known command with words it cannot use
inline constexpr quint32 UnrecognizedCommand = 261; // not a command the service knows
inline constexpr quint32 InvalidDeviceName = 263;   // no open device under that alias, or a
                                                    // device type other than waveaudio
inline constexpr quint32 FileNotFound = 275;        // no file at the path, or an empty path
inline constexpr quint32 DuplicateAlias = 289;      // the alias is already open
inline constexpr quint32 InvalidFile = 296;         // unreadable, or not a RIFF/WAVE file
} // namespace media_error

class SoundDevices;

// Our media command service: wave files played through the platform's sound server
// (PulseAudio's client library, on a connection made afresh for each sound). It understands
//   open waveaudio!<path> alias <name>   everything between "!" and the last " alias " is the
//                                        path, blanks and all; the file must exist, be readable
//                                        and start with a RIFF/WAVE header
//   play <name>                          plays from the beginning
//   stop <name>                          stops; the device stays open
//   close <name>                         stops and releases the device
// Keywords and aliases are matched without regard to case. It writes no reply. With no sound
// server or audio device the commands still succeed and nothing is heard.
//
// The answers come from what the service knows here: which aliases are open, and the file.
// The sounds themselves are loaded, played and stopped on the sound thread, in the order of
// the commands, so that no command waits for the sound server, whatever state it is in; a
// stop or a close ends a sound under way at once. A
// play that the sound thread reaches more than a second after it was asked for (the server
// held it up) is dropped: late, the sound no longer goes with what it was played for.
class SoundService final : public MediaCommandService
{
public:
    SoundService();
    ~SoundService() override;
    Q_DISABLE_COPY_MOVE(SoundService)

    quint32 sendString(const QString &command, QString &reply, int replySize) override;

private:
    quint32 open(const QString &arguments);

    // Device numbers by alias, in lower case.
    std::map<QString, int> m_aliases;
    int m_lastDevice = 0;
    // Used and released on the sound thread only.
    std::shared_ptr<SoundDevices> m_devices;
};

// Whether the file starts with a RIFF header of form type WAVE.
bool isWaveFile(const QString &path);

} // namespace names

#endif
