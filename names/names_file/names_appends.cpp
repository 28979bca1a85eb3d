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
        QMetaObject::invokeMethod(
            m_context, [done, result] { done(result); }, Qt::QueuedConnection);
    });
}

void NamesAppends::finish()
{
    m_appends.finish();
}

} // namespace names
