// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/evening_load.h"

#include "values/failure_report.h"

#include <QFile>
#include <QFileInfo>

namespace names {

namespace {

// The record's own reader takes a record it cannot open for one without an
// evening; the window must know the difference, to say so.
bool unreadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return false;
    }
    QFile file(path);
    return !info.isFile() || !file.open(QIODevice::ReadOnly);
}

} // namespace

EveningLoad::EveningLoad(const QString &recordPath)
    : m_read(std::async(std::launch::async, [recordPath] {
          LoadedEvening loaded;
          if (!values::runReportingFailure("evening read", [&] {
                  loaded.unreadable = unreadable(recordPath);
                  if (!loaded.unreadable) {
                      loaded.evening = record::Evening::lastEvening(recordPath);
                  }
              })) {
              loaded = {};
              loaded.unreadable = true;
          }
          return loaded;
      }))
{
}

LoadedEvening EveningLoad::take()
{
    return m_read.get();
}

} // namespace names
