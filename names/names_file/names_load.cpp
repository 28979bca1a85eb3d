// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/names_load.h"

#include "names/names_file/names_file.h"
#include "values/failure_report.h"

namespace names {

NamesLoad::NamesLoad(const QString &path)
    : m_entries(std::async(std::launch::async, [path] {
          LoadedNames loaded;
          // A read that fails (no memory for the list, say) leaves the list
          // empty, and the window tells the operator the file could not be read.
          if (!values::runReportingFailure("names file read",
                                           [&] { loaded = loadNamesFile(path); })) {
              loaded = {};
              loaded.unreadable = true;
          }
          return loaded;
      }))
{
}

LoadedNames NamesLoad::take()
{
    return m_entries.get();
}

} // namespace names
