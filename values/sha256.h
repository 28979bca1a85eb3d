// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_SHA256_H
#define VALUES_SHA256_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace values {

// SHA-256 by the system's crypto library, which hashes many times faster
// than the toolkit's own: the list's fingerprint at every draw, the seeds,
// the record's chain and --verify. A hash in progress is a plain value that
// can be copied, so that the fingerprints of a list's first n names for many
// n come from one pass.
class Sha256
{
public:
    Sha256();

    void add(QByteArrayView bytes);
    // The 32 bytes of the hash of what was added so far; more may be added
    // after.
    QByteArray result() const;

    static QByteArray of(QByteArrayView bytes);

    // Why no hash can be had here, in one line for standard error: the
    // system's crypto library cannot be loaded. Nothing when it can. Loads
    // the library, as the first hash does; every hash throws without it.
    static std::optional<QString> unavailable();

private:
    // The library's state of a hash in progress, of its size and alignment
    // (checked where the library's own type is known).
    struct State
    {
        alignas(unsigned int) unsigned char bytes[112];
    };
    State m_state;
};

} // namespace values

#endif
