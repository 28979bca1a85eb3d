/*
 * Plays wave files on text commands: open ties a file to an alias, and play, stop and close then
 * act on that alias. sendString splits off the verb and returns 0 or a media_error code, leaving
 * the reply untouched. The open sounds sit in m_devices under their lower-case alias, which makes
 * aliases case-insensitive.
 */
#include "name_draw/media_service.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace name_draw {

namespace {

const QString WaveDevice = QStringLiteral("waveaudio!");
const QString AliasKeyword = QStringLiteral(" alias ");

bool isOneWord(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char(' '));
}

} // namespace

bool isWaveFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Bytes 4 to 7 hold a size and are not compared. A file shorter than 12 bytes fails, and the
    // audio format inside is not examined.
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

SoundService::SoundService() = default;

SoundService::~SoundService()
{
    for (auto &[alias, effect] : m_devices) {
        effect->stop();
    }
}

quint32 SoundService::sendString(const QString &command, QString &reply, int replySize)
{
    Q_UNUSED(reply);
    Q_UNUSED(replySize);
    const QString text = command.trimmed();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // Without a blank the index is -1 and left() returns the whole text, so a bare "stop" is still
    // a verb. Its empty alias then ends in InvalidDeviceName, since open refuses empty aliases.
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
    // Extra words are refused, not ignored: "play horn wait" gives UnrecognizedKeyword.
    if (alias.contains(QLatin1Char(' '))) {
        return media_error::UnrecognizedKeyword;
    }
    QSoundEffect *effect = device(alias);
    if (!effect) {
        return media_error::InvalidDeviceName;
    }
    if (verb == QLatin1String("play")) {
        // Before the file has finished loading, the play is queued and starts once it has.
        effect->play();
    } else if (verb == QLatin1String("stop")) {
        effect->stop();
    } else {
        effect->stop();
        // Erasing destroys the effect, so the pointer must not be used afterwards; the alias is
        // free to be opened again.
        m_devices.erase(alias.toLower());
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
    // For "waveaudio!/a alias b.wav alias horn" the path is "/a alias b.wav" and the alias "horn".
    const QString path = rest.left(at);
    const QString alias = rest.mid(at + AliasKeyword.size()).trimmed();
    if (!isOneWord(alias)) {
        return media_error::UnrecognizedKeyword;
    }
    // Checked before the file is touched; emplace would keep the old entry and drop the new
    // effect.
    if (m_devices.count(alias.toLower()) > 0) {
        return media_error::DuplicateAlias;
    }
    // A path with a NUL in it names no file; the file system would only warn about it.
    if (path.isEmpty() || path.contains(QChar(0)) || !QFileInfo(path).isFile()) {
        return media_error::FileNotFound;
    }
    if (!isWaveFile(path)) {
        return media_error::InvalidFile;
    }
    auto effect = std::make_unique<QSoundEffect>();
    // Loading goes on in the background, so a 0 from open does not mean that the sound could be
    // decoded.
    effect->setSource(QUrl::fromLocalFile(path));
    m_devices.emplace(alias.toLower(), std::move(effect));
    return 0;
}

bool SoundService::isOpen(const QString &alias) const
{
    return device(alias) != nullptr;
}

QSoundEffect *SoundService::device(const QString &alias) const
{
    const auto found = m_devices.find(alias.toLower());
    return found == m_devices.end() ? nullptr : found->second.get();
}

} // namespace name_draw
