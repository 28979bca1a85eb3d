// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_NAMES_APPENDS_H
#define NAMES_NAMES_FILE_NAMES_APPENDS_H

#include "names/names_file/names_file.h"
#include "values/job_thread.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>

namespace names {

// The typed names' appends to the names file, one after another in the order
// typed. An append that must first read the file again (someone else changed
// it since the program last read or wrote it) runs on a thread of its own, so
// that the window never waits for a large file's read; any append typed
// after it waits its turn there.
class NamesAppends
{
public:
    using Done = std::function<void(AppendResult)>;

    // A result that comes from the thread reaches its `done` on the context's
    // thread. The context outlives this (it is the window that holds it).
    NamesAppends(QString path, QObject *context);
    ~NamesAppends();
    NamesAppends(const NamesAppends &) = delete;
    NamesAppends &operator=(const NamesAppends &) = delete;

    // What the start's read learnt of the file.
    void setKnown(const NamesFileState &state);
    // Appends at once, `done` called before this returns, when nothing of the
    // file must be read first and no other append is under way; else later.
    void append(const QStringList &names, Done done);
    // Waits until every append asked for has ended, each held up by the
    // file's lock for a bounded time only, and gives every result still on
    // its way back to its `done`, here and now: the program's end comes
    // after it and lets no more events in.
    void finish();

private:
    struct Result
    {
        Done done;
        AppendResult result;
    };

    // Gives the results back from the thread to their `done`, in the order
    // typed, each once.
    void giveBack();
    void giveBackInTurn();

    QString m_path;
    QObject *m_context;
    // Only ever used by the one append under way.
    NamesFileState m_state;
    std::mutex m_resultsMutex;
    std::deque<Result> m_results;
    // Set while results are given back: a `done` that shows a message lets
    // events in, and the results after it wait for it to end.
    bool m_givingBack = false;
    // Last, so that it ends (with the appends still asked for) before the rest goes.
    values::JobThread m_appends{"names file append"};
};

} // namespace names

#endif
