// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/list_fingerprint.h"

#include <algorithm>

namespace record {

QString listFingerprint(const values::PackedTexts &names, qsizetype count)
{
    return QString::fromLatin1(RunningListHash().at(names, count).toHex());
}

QByteArray RunningListHash::at(const values::PackedTexts &names, qsizetype count)
{
    if (!m_hash || count < m_hashed) {
        m_hash.emplace();
        m_hashed = 0;
    }
    const qsizetype upTo = std::min(count, names.count());
    names.forEachUtf8(m_hashed, upTo, [this](QByteArrayView bytes) { m_hash->add(bytes); });
    m_hashed = std::max(m_hashed, upTo);
    return m_hash->result();
}

} // namespace record
