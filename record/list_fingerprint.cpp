// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/list_fingerprint.h"

#include <QThread>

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

namespace {

// A count is hashed on from its step by the caller: a few names, so that a
// row costs little beside its own reading. The steps' hashes are kept
// whole (112 bytes each): for a long list, fewer and longer steps.
constexpr qsizetype FewestNamesAStep = 8;
constexpr qsizetype MostSteps = qsizetype(1) << 15;

qsizetype stepFor(qsizetype count)
{
    return std::max(FewestNamesAStep, (count + MostSteps - 1) / MostSteps);
}

// From no names to the last whole step: the names after it are the caller's.
std::size_t stepsFor(qsizetype count, qsizetype step)
{
    return std::size_t(count / step + 1);
}

} // namespace

ListHashAhead::ListHashAhead(values::PackedTexts names)
    : m_names(std::move(names)), m_step(stepFor(m_names.count()))
{
    // Loaded here, so that a missing library throws in the caller's thread.
    (void)values::Sha256();
    m_thread = std::thread([this] { run(); });
}

ListHashAhead::~ListHashAhead()
{
    m_stopping = true;
    m_thread.join();
}

bool ListHashAhead::runsBeside()
{
    return QThread::idealThreadCount() > 1;
}

void ListHashAhead::run()
{
    // Made here, out of the caller's way; read only once counted ready.
    m_steps.resize(stepsFor(m_names.count(), m_step));
    values::Sha256 hash;
    for (std::size_t i = 0; i < m_steps.size() && !m_stopping; ++i) {
        if (i > 0) {
            const qsizetype from = qsizetype(i - 1) * m_step;
            m_names.forEachUtf8(from, from + m_step,
                                [&hash](QByteArrayView bytes) { hash.add(bytes); });
        }
        m_steps[i] = hash;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ready = i + 1;
        }
        m_stepped.notify_all();
    }
}

QByteArray ListHashAhead::at(qsizetype count)
{
    count = std::clamp<qsizetype>(count, 0, m_names.count());
    const auto step = std::size_t(count / m_step);
    values::Sha256 hash;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stepped.wait(lock, [this, step] { return m_ready > step; });
        hash = m_steps[step];
    }
    m_names.forEachUtf8(qsizetype(step) * m_step, count,
                        [&hash](QByteArrayView bytes) { hash.add(bytes); });
    return hash.result();
}

} // namespace record
