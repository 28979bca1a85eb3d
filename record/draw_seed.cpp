// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/draw_seed.h"

#include "values/sha256.h"
#include "values/values.h"

#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <utility>

namespace record {

namespace {
// Supplies the seed of each draw and turns a seed into a winner's index or a number. The bytes
// come from the system's random generator, from a hash of a public text and a running number, or
// from a hash of a secret, a witness, a binding and a draw number. A witnessed draw needs its
// calls in order: commitment(), then bind(), then nextSeed(), which gives the secret out and
// replaces it. decidingValue then cuts the seed's hash to 53 bits, which winnerIndex and
// numberFromDecidingValue scale.
QByteArray systemSecret();
}

DrawSeed SystemSeedSource::nextSeed()
{
    DrawSeed seed;
    seed.bytes = systemSecret();
    return seed;
}

DrawSeed DrawSeedSource::nextNamesSeed(const values::PackedTexts &, qsizetype)
{
    return nextSeed();
}

PublicSeedSource::PublicSeedSource(QString text) : m_text(std::move(text)) {}

DrawSeed PublicSeedSource::nextSeed()
{
    // Shares its counter with nextNamesSeed, so each draw of either kind gets a number of its own.
    ++m_sequence;
    DrawSeed seed;
    seed.bytes = publicDrawSeed(m_text, m_sequence);
    seed.publicSeed = m_text;
    seed.sequence = m_sequence;
    return seed;
}

DrawSeed PublicSeedSource::nextNamesSeed(const values::PackedTexts &names, qsizetype count)
{
    ++m_sequence;
    DrawSeed seed;
    seed.listSha256 = QString::fromLatin1(m_listHash.at(names, count).toHex());
    seed.bytes = publicDrawSeed(m_text, m_sequence, seed.listSha256);
    seed.publicSeed = m_text;
    seed.sequence = m_sequence;
    return seed;
}

QByteArray publicDrawSeed(const QString &text, quint64 sequence)
{
    values::Sha256 hash;
    hash.add(text.toUtf8());
    hash.add(QByteArrayView("\n"));
    hash.add(QByteArray::number(sequence));
    return hash.result();
}

QByteArray publicDrawSeed(const QString &text, quint64 sequence, const QString &listSha256)
{
    values::Sha256 hash;
    hash.add(text.toUtf8());
    hash.add(QByteArrayView("\n"));
    hash.add(QByteArray::number(sequence));
    // The fingerprint is hashed as hex text, with no line feed after it.
    hash.add(QByteArrayView("\n"));
    hash.add(listSha256.toLatin1());
    return hash.result();
}

namespace {

QByteArray systemSecret()
{
    // DrawSeedBytes must be a multiple of four for the words to cover it.
    std::array<quint32, DrawSeedBytes / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.data()), DrawSeedBytes);
}

} // namespace

WitnessedSeedSource::WitnessedSeedSource() : m_secret(systemSecret()) {}

QString WitnessedSeedSource::commitment() const
{
    // Hashes the secret's raw bytes, whereas witnessedDrawSeed hashes its hex text; a check has to
    // keep the two apart.
    return QString::fromLatin1(values::Sha256::of(m_secret).toHex());
}

void WitnessedSeedSource::renew()
{
    // A commitment taken before this no longer matches and must be taken anew.
    m_secret = systemSecret();
}

void WitnessedSeedSource::bind(const QString &witness, const QString &binding, quint64 draw)
{
    m_witness = witness;
    m_binding = binding;
    m_draw = draw;
}

DrawSeed WitnessedSeedSource::nextSeed()
{
    DrawSeed seed;
    seed.secret = QString::fromLatin1(m_secret.toHex());
    // Must come before the secret is replaced below.
    seed.commitment = commitment();
    seed.witness = m_witness;
    seed.draw = m_draw;
    seed.bytes = witnessedDrawSeed(seed.secret, m_witness, m_binding, m_draw);
    m_secret = systemSecret();
    return seed;
}

QByteArray witnessedDrawSeed(const QString &secretHex, const QString &witness,
                             const QString &binding, quint64 draw)
{
    const QString text =
        secretHex + u'\n' + witness + u'\n' + binding + u'\n' + QString::number(draw);
    return values::Sha256::of(text.toUtf8());
}

QString shownCommitment(const QString &commitment)
{
    const QString head = commitment.left(16);
    return head.left(4) + u' ' + head.mid(4, 4) + u' ' + head.mid(8, 4) + u' ' + head.mid(12, 4);
}

quint64 decidingValue(QByteArrayView seed)
{
    const QByteArray digest = values::Sha256::of(seed);
    quint64 head = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        head = (head << 8) | quint8(digest.at(i));
    }
    // Drops 11 of 64 bits, leaving 0 to 2^53 - 1, which a double holds exactly.
    return head >> 11;
}

double decidingFraction(quint64 k)
{
    return static_cast<double>(k) * 0x1.0p-53;
}

quint64 winnerIndex(quint64 count, quint64 k)
{
    __extension__ using Wide = unsigned __int128;
    // The product can pass 64 bits. With k below 2^53 the result stays below count: 10 entries and
    // k = 2^52 give 5. A count of 0 gives 0, which is no valid index.
    return static_cast<quint64>((Wide(count) * Wide(k)) >> 53);
}

double numberFromDecidingValue(double maximum, quint64 k)
{
    // A whole maximum that a double holds exactly is drawn in whole numbers:
    // floor(m × k / 2^53) + 1, never above m. Any other maximum keeps the
    // formula in doubles.
    if (maximum >= 1 && maximum <= double(DecidingRange) && std::trunc(maximum) == maximum) {
        // For a maximum of 6, k = 2^52 gives 3 + 1 = 4.
        return double(winnerIndex(quint64(maximum), k) + 1);
    }
    return values::truncValue(maximum * decidingFraction(k) + 1);
}

} // namespace record
