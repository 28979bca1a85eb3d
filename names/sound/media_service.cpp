#include "names/sound/media_service.h"

#include "names/sound/sound_thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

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

// The sound objects of one service, by device number. Lives on the sound thread.
class SoundDevices
{
public:
    void open(int device, const QString &path)
    {
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
        m_effects[device] = std::move(effect);
    }

    void play(int device, const QElapsedTimer &asked)
    {
        if (asked.elapsed() > LatestPlayMs) {
            return;
        }
        if (QSoundEffect *effect = find(device)) {
            // Before the file has finished loading, the play is queued and starts once it has.
            effect->play();
        }
    }

    void stop(int device)
    {
        if (QSoundEffect *effect = find(device)) {
            effect->stop();
        }
    }

    void close(int device)
    {
        stop(device);
        m_effects.erase(device);
    }

    void closeAll()
    {
        for (auto &[device, effect] : m_effects) {
            effect->stop();
        }
        m_effects.clear();
    }

private:
    QSoundEffect *find(int device) const
    {
        const auto found = m_effects.find(device);
        return found == m_effects.end() ? nullptr : found->second.get();
    }

    std::map<int, std::unique_ptr<QSoundEffect>> m_effects;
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
    // Released where they were made; the last reference goes with this job.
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
        sound_thread::post([devices = m_devices, device, asked] { devices->play(device, asked); });
    } else if (verb == QLatin1String("stop")) {
        sound_thread::post([devices = m_devices, device] { devices->stop(device); });
    } else {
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
