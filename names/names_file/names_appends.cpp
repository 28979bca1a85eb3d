#include "names/names_file/names_appends.h"

#include "names/names_file/names_file_state.h"
#include "values/failure_report.h"

#include <QFile>
#include <QMetaObject>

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

NamesAppends::~NamesAppends()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread) {
        m_thread->join();
    }
}

void NamesAppends::setKnown(const NamesFileState &state)
{
    const std::lock_guard lock(m_mutex);
    m_state = state;
}

void NamesAppends::append(const QStringList &names, Done done)
{
    std::unique_lock lock(m_mutex);
    if (m_queue.empty() && !m_busy && !mustReadFirst(m_path, m_state)) {
        const AppendResult result = appendNames(m_path, names, m_state);
        lock.unlock();
        done(result);
        return;
    }
    m_queue.push_back({names, std::move(done)});
    if (!m_thread) {
        m_thread.emplace([this] { run(); });
    }
    lock.unlock();
    m_wake.notify_one();
}

void NamesAppends::finish()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void NamesAppends::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Asked to stop, it still ends the appends already asked for: no
        // typed name is dropped.
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            return;
        }
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        AppendResult result = AppendResult::WriteFailed;
        values::runReportingFailure("names file append",
                                    [&] { result = appendNames(m_path, job.names, m_state); });
        QMetaObject::invokeMethod(
            m_context, [done = std::move(job.done), result] { done(result); },
            Qt::QueuedConnection);
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) {
            m_idle.notify_all();
        }
    }
}

} // namespace names
