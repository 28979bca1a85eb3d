// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/sound/media_service.h"

#include "names/sound/pulse_output.h"
#include "names/sound/sound_thread.h"
#include "names/sound/wave_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <map>
#include <optional>
#include <utility>

namespace names {

namespace {

const QString WaveDevice = QStringLiteral("waveaudio!");
const QString AliasKeyword = QStringLiteral(" alias ");

// How late a play may start. The sound is heard some 30 ms after its play; a
// play held up far longer than that was held up by the sound server.
constexpr qint64 LatestPlayMs = 1000;

bool isOneWord(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char(' '));
}

} // namespace

// The sounds of one service, by device number. Used on the sound thread,
// but for the count of stops, which the window thread raises with every stop
// and close: a sound under way ends at once, not after the jobs queued behind it.
class SoundDevices
{
public:
    void open(int device, const QString &path)
    {
        if (std::optional<WaveSound> sound = readWaveFile(path)) {
            m_sounds[device] = std::move(*sound);
        } else {
            m_sounds.erase(device);
        }
    }

    void play(int device, const QElapsedTimer &asked, int stopsBefore)
    {
        if (asked.elapsed() > LatestPlayMs) {
            return;
        }
        const auto found = m_sounds.find(device);
        if (found == m_sounds.end()) {
            return;
        }
        // Connected afresh for every sound: whatever became of the server
        // or its default output since the last one, this one goes where the
        // sound goes now. A connection that the server held up past the
        // latest start plays nothing.
        bool starting = true;
        playThroughServer(found->second, [&] {
            if (std::exchange(starting, false) && asked.elapsed() > LatestPlayMs) {
                return false;
            }
            return stops == stopsBefore;
        });
    }

    void close(int device) { m_sounds.erase(device); }
    void closeAll() { m_sounds.clear(); }

    std::atomic<int> stops{0};

private:
    std::map<int, WaveSound> m_sounds;
};

bool isWaveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

SoundService::SoundService() : m_devices(std::make_shared<SoundDevices>()) {}

SoundService::~SoundService()
{
    // A service that never opened a sound has nothing there, and starts no thread to say so.
    if (m_lastDevice == 0) {
        return;
    }
    // Released where they were used; the last reference goes with this job.
    ++m_devices->stops;
    sound_thread::post([devices = std::move(m_devices)] { devices->closeAll(); });
}

quint32 SoundService::sendString(const QString &command, QString &reply, int replySize)
{
    Q_UNUSED(reply);
    Q_UNUSED(replySize);
    const QString text = command.trimmed();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString verb = text.left(blank).toLower();
    const QString arguments = blank < 0 ? QString() : text.mid(blank + 1);

    if (verb == QLatin1String("open")) {
        return open(arguments);
    }
    if (verb != QLatin1String("play") && verb != QLatin1String("stop") &&
        verb != QLatin1String("close")) {
        return media_error::UnrecognizedCommand;
    }
    const QString alias = arguments.trimmed();
    if (alias.contains(QLatin1Char(' '))) {
        return media_error::UnrecognizedKeyword;
    }
    const auto found = m_aliases.find(alias.toLower());
    if (found == m_aliases.end()) {
        return media_error::InvalidDeviceName;
    }
    const int device = found->second;
    if (verb == QLatin1String("play")) {
        QElapsedTimer asked;
        asked.start();
        const int stopsBefore = m_devices->stops;
        sound_thread::post([devices = m_devices, device, asked, stopsBefore] {
            devices->play(device, asked, stopsBefore);
        });
    } else if (verb == QLatin1String("stop")) {
        ++m_devices->stops;
    } else {
        ++m_devices->stops;
        m_aliases.erase(found);
        sound_thread::post([devices = m_devices, device] { devices->close(device); });
    }
    return 0;
}

quint32 SoundService::open(const QString &arguments)
{
    if (!arguments.startsWith(WaveDevice, Qt::CaseInsensitive)) {
        return media_error::InvalidDeviceName;
    }
    const QString rest = arguments.mid(WaveDevice.size());
    // The path may hold blanks, even the word alias; the alias is the last word.
    const qsizetype at = rest.lastIndexOf(AliasKeyword, -1, Qt::CaseInsensitive);
    if (at < 0) {
        return media_error::UnrecognizedKeyword;
    }
    const QString path = rest.left(at);
    const QString alias = rest.mid(at + AliasKeyword.size()).trimmed();
    if (!isOneWord(alias)) {
        return media_error::UnrecognizedKeyword;
    }
    if (m_aliases.count(alias.toLower()) > 0) {
        return media_error::DuplicateAlias;
    }
    // A path with a NUL in it names no file; the file system would only warn about it.
    if (path.isEmpty() || path.contains(QChar(0)) || !QFileInfo(path).isFile()) {
        return media_error::FileNotFound;
    }
    if (!isWaveFile(path)) {
        return media_error::InvalidFile;
    }
    const int device = ++m_lastDevice;
    m_aliases.emplace(alias.toLower(), device);
    sound_thread::post([devices = m_devices, device, path] { devices->open(device, path); });
    return 0;
}

} // namespace names
