// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/names_appends.h"

#include "names/names_file/names_file_state.h"
#include "values/failure_report.h"

#include <QFile>
#include <QMetaObject>

#include <utility>

#include <sys/stat.h>

namespace names {
namespace {

// Whether an append would read the file first: only a plain file with names
// in it that is not as the program last knew it. A missing file is made, and
// anything else is refused, without a read.
bool mustReadFirst(const QString &path, const NamesFileState &state)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    return S_ISREG(info.st_mode) && info.st_size > 0 && !isUnchanged(info, state);
}

} // namespace

NamesAppends::NamesAppends(QString path, QObject *context)
    : m_path(std::move(path)), m_context(context)
{
}

NamesAppends::~NamesAppends() = default;

void NamesAppends::setKnown(const NamesFileState &state)
{
    m_appends.finish();
    m_state = state;
}

void NamesAppends::append(const QStringList &names, Done done)
{
    // Only this window's thread gives appends: while none waits or runs, the
    // state is this thread's alone.
    if (m_appends.isIdle() && !mustReadFirst(m_path, m_state)) {
        done(appendNames(m_path, names, m_state));
        return;
    }
    m_appends.add([this, names, done = std::move(done)] {
        AppendResult result = AppendResult::WriteFailed;
        // A failure of the append itself is told there, and the name reported
        // not saved.
        values::runReportingFailure("names file append",
                                    [&] { result = appendNames(m_path, names, m_state); });
        {
            const std::lock_guard lock(m_resultsMutex);
            m_results.push_back({done, result});
        }
        QMetaObject::invokeMethod(
            m_context, [this] { giveBackInTurn(); }, Qt::QueuedConnection);
    });
}

void NamesAppends::finish()
{
    m_appends.finish();
    // Even from inside a `done` whose message is still up: nothing would
    // give the rest back after the end.
    const bool outer = std::exchange(m_givingBack, true);
    giveBack();
    m_givingBack = outer;
}

void NamesAppends::giveBackInTurn()
{
    if (m_givingBack) {
        return;
    }
    m_givingBack = true;
    giveBack();
    m_givingBack = false;
}

void NamesAppends::giveBack()
{
    for (;;) {
        std::unique_lock lock(m_resultsMutex);
        if (m_results.empty()) {
            return;
        }
        const Result next = std::move(m_results.front());
        m_results.pop_front();
        lock.unlock();
        next.done(next.result);
    }
}

} // namespace names
