// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_DRAW_SEED_H
#define RECORD_DRAW_SEED_H

#include "record/list_fingerprint.h"
#include "values/packed_texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace record {

// The value that decides a draw comes from a seed of its own, never from the
// run's stream: a record that becomes public tells nothing about a later draw,
// and anyone can recompute the result from the seed with a SHA-256 tool.
inline constexpr qsizetype DrawSeedBytes = 32;

struct DrawSeed
{
    QByteArray bytes;
    // Both empty unless the run takes its seeds from a public text.
    QString publicSeed;
    quint64 sequence = 0;
    // All empty unless the draw is witnessed: the SHA-256 of its secret, the
    // secret, both in hex, and the hall's value.
    QString commitment;
    QString secret;
    QString witness;
    // A witnessed draw's number in the record: its commitment row's, which
    // its rows repeat. 0 in any other draw.
    quint64 draw = 0;
    // The list's fingerprint (hex) that a names draw's seed from a public
    // text is bound to; empty in any other draw.
    QString listSha256;
};

class DrawSeedSource
{
public:
    virtual ~DrawSeedSource() = default;
    virtual DrawSeed nextSeed() = 0;
    // The seed of a names draw from the first count entries of names. A
    // source whose seeds bind the list takes its fingerprint; the others
    // give nextSeed().
    virtual DrawSeed nextNamesSeed(const values::PackedTexts &names, qsizetype count);
};

// 32 bytes of the operating system's random source, fresh for every draw.
class SystemSeedSource final : public DrawSeedSource
{
public:
    DrawSeed nextSeed() override;
};

// SHA-256(text, LF, sequence), the sequence counting the draws of this run
// from 1: anyone who knows the text announced beforehand gets the same
// result. A names draw's seed binds the list too: SHA-256(text, LF,
// sequence, LF, the list's fingerprint in hex), so that whoever learns the
// text first cannot order the list for a winner of his choice, once the
// fingerprint was made public before the text was known.
class PublicSeedSource final : public DrawSeedSource
{
public:
    explicit PublicSeedSource(QString text);
    DrawSeed nextSeed() override;
    DrawSeed nextNamesSeed(const values::PackedTexts &names, qsizetype count) override;

private:
    QString m_text;
    quint64 m_sequence = 0;
    RunningListHash m_listHash;
};

QByteArray publicDrawSeed(const QString &text, quint64 sequence);
QByteArray publicDrawSeed(const QString &text, quint64 sequence, const QString &listSha256);

// A witnessed draw: the program holds a secret of 32 bytes from the operating
// system and shows SHA-256(secret) before the draw; the hall then gives a
// value that nobody could know before. The seed is SHA-256 of the UTF-8 text
// secret_hex LF witness LF binding LF draw, where binding is the list's
// fingerprint (names) or the maximum as typed (number) and draw the draw's
// number in the record. The next draw has a new secret.
class WitnessedSeedSource final : public DrawSeedSource
{
public:
    WitnessedSeedSource();
    // SHA-256 of the secret of the next draw, in hex.
    QString commitment() const;
    // A new secret for the next draw: the commitment shown before is withdrawn.
    void renew();
    // What the next seed is bound to, set just before it is taken: draw is
    // the number that the record gave the commitment's row.
    void bind(const QString &witness, const QString &binding, quint64 draw);
    // The seed of the draw bound last; its secret is then used up.
    DrawSeed nextSeed() override;

private:
    QByteArray m_secret;
    QString m_witness;
    QString m_binding;
    quint64 m_draw = 0;
};

QByteArray witnessedDrawSeed(const QString &secretHex, const QString &witness,
                             const QString &binding, quint64 draw);
inline constexpr qsizetype LongestWitness = 40;
// The commitment in groups of four hex digits, as the screen shows it.
QString shownCommitment(const QString &commitment);

// k: the first 8 bytes of SHA-256(seed), big-endian, shifted right by 11 (53 bits).
quint64 decidingValue(QByteArrayView seed);
inline constexpr quint64 DecidingRange = quint64(1) << 53;

// r = k / 2^53, exact in a double.
double decidingFraction(quint64 k);

// floor(count × k / 2^53) in whole numbers, never rounded: 0..count-1 for
// count >= 1 and k < 2^53.
quint64 winnerIndex(quint64 count, quint64 k);

// For a whole maximum m from 1 to 2^53: floor(m × k / 2^53) + 1 in whole
// numbers. Any other maximum: the truncation toward zero of m × r + 1 in
// double precision.
double numberFromDecidingValue(double maximum, quint64 k);

} // namespace record

#endif
