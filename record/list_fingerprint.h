// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_LIST_FINGERPRINT_H
#define RECORD_LIST_FINGERPRINT_H

#include "values/packed_texts.h"
#include "values/sha256.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace record {

// SHA-256 in lower-case hex of the first count names as UTF-8, each followed by LF.
QString listFingerprint(const values::PackedTexts &names, qsizetype count);

// The same hash in bytes, taken along one list that only grows: asked for
// ever larger counts, it hashes each name once, so that a name typed into a
// long list costs its own bytes and not the list's. A smaller count than the
// last starts again from the first name; a larger one than the list holds
// hashes the whole list.
class RunningListHash
{
public:
    QByteArray at(const values::PackedTexts &names, qsizetype count);

private:
    // Made at the first hash: the crypto library is loaded then, not at start.
    std::optional<values::Sha256> m_hash;
    qsizetype m_hashed = 0;
};

} // namespace record

#endif
