/*
 * Joins the names into one byte array, with a single encoder carrying its state from name to name.
 */
#include "tests/support/encoded_lines.h"

#include <QStringEncoder>

namespace testsupport {

QByteArray encodedLines(const QStringList &names, const char *encoding)
{
    QStringEncoder encoder(encoding);
    QByteArray bytes;
    for (const QString &name : names) {
        bytes += encoder.encode(name + QStringLiteral("\r\n"));
    }
    return bytes;
}

} // namespace testsupport
