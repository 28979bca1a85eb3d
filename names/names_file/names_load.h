// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_NAMES_LOAD_H
#define NAMES_NAMES_FILE_NAMES_LOAD_H

#include "names/names_file/names_file.h"

#include <QString>

#include <future>

namespace names {

// The names file read on a thread of its own from the moment this is made, so
// that the read overlaps the rest of the program's start. Going away, it waits
// for the read to end.
class NamesLoad
{
public:
    explicit NamesLoad(const QString &path);
    NamesLoad(const NamesLoad &) = delete;
    NamesLoad &operator=(const NamesLoad &) = delete;

    // Waits for the read and hands it over; once only.
    LoadedNames take();

private:
    std::future<LoadedNames> m_entries;
};

} // namespace names

#endif
