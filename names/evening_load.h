// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_EVENING_LOAD_H
#define NAMES_EVENING_LOAD_H

#include "record/evening.h"

#include <QString>

#include <future>
#include <optional>

namespace names {

struct LoadedEvening
{
    // The last evening that the record opened; none when it opened none.
    std::optional<record::Evening> evening;
    // The record is there but could not be read: whatever evening it holds
    // is not known.
    bool unreadable = false;
};

// The evening of prizes read from the record on a thread of its own from the
// moment this is made, beside the names file's read: a long record does not
// hold up the window. Going away, it waits for the read to end.
class EveningLoad
{
public:
    explicit EveningLoad(const QString &recordPath);
    EveningLoad(const EveningLoad &) = delete;
    EveningLoad &operator=(const EveningLoad &) = delete;

    // Waits for the read and hands it over; once only.
    LoadedEvening take();

private:
    std::future<LoadedEvening> m_read;
};

} // namespace names

#endif
