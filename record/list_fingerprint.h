// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_LIST_FINGERPRINT_H
#define RECORD_LIST_FINGERPRINT_H

#include "values/packed_texts.h"
#include "values/sha256.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// The same hashes for any count, taken along the whole list at once on a
// thread of its own: the hash as it stands after every step of a few names
// is kept, and a count is hashed on from the step before it. A check of a
// long record asks for a count at nearly every row; on a second processor,
// the list is hashed while the rows are read.
class ListHashAhead
{
public:
    // Starts the thread; throws, as a hash does, without the crypto library.
    explicit ListHashAhead(values::PackedTexts names);
    // Stops the thread at its next step.
    ~ListHashAhead();
    ListHashAhead(const ListHashAhead &) = delete;
    ListHashAhead &operator=(const ListHashAhead &) = delete;

    // Waits until the thread has hashed the names up to the step before
    // count. A larger count than the list holds hashes the whole list.
    QByteArray at(qsizetype count);

    // Whether a thread beside the caller's would run at the same time: the
    // process may run on more than one processor.
    static bool runsBeside();

private:
    void run();

    const values::PackedTexts m_names;
    const qsizetype m_step;
    // The hash of the first i * m_step names, up to the last whole step;
    // the thread makes them and writes each before it counts it ready.
    std::vector<values::Sha256> m_steps;
    std::mutex m_mutex;
    std::condition_variable m_stepped;
    std::size_t m_ready = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace record

#endif
