// Feeds any bytes to the names-file reader, whatever their encoding and line
// ends: it must never crash, never hand out an entry holding a line end, and
// read a file the same way in pieces and after the program appends a name to
// it.
#include "name_draw/names_file.h"
#include "name_draw/text_encoding.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

bool endsWithLineEnd(const QByteArray &bytes)
{
    return bytes.endsWith('\r') || bytes.endsWith('\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList entries = name_draw::parseNames(bytes);
    for (const QString &entry : entries) {
        if (entry.contains(u'\r') || entry.contains(u'\n')) {
            std::abort();
        }
    }

    // Read in pieces, as a large file is, the bytes hold the same entries.
    if (name_draw::parsePackedNames(bytes, 4).toStringList() != entries) {
        std::abort();
    }

    // An append writes a line end first when the last line has none, then
    // the name and CR LF: the file then reads as before plus that one name.
    QByteArray appended = bytes;
    if (!bytes.isEmpty() && !endsWithLineEnd(bytes)) {
        appended += "\r\n";
    }
    appended += "Name\r\n";
    const QStringList after = name_draw::parseNames(appended);
    const bool bomOnly = bytes == "\xEF\xBB\xBF";
    if (!bomOnly && (after.size() != entries.size() + 1 || after.last() != u"Name" ||
                     after.mid(0, entries.size()) != entries)) {
        std::abort();
    }

    // In a UTF-8 file every entry, written back alone, reads back the same
    // (but for a leading U+FEFF, which is taken for a byte order mark).
    if (name_draw::encodingOf(name_draw::lookForUtf8(bytes)) == name_draw::TextEncoding::Utf8) {
        for (const QString &entry : entries) {
            if (entry.startsWith(QChar(0xFEFF))) {
                continue;
            }
            const auto encoded = name_draw::encodeText(entry, name_draw::TextEncoding::Utf8);
            if (!encoded || name_draw::parseNames(*encoded + "\r\n").value(0) != entry) {
                std::abort();
            }
        }
    }
    return 0;
}
