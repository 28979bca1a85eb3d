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

bool isUtf16(name_draw::TextEncoding encoding)
{
    return encoding == name_draw::TextEncoding::Utf16LE ||
           encoding == name_draw::TextEncoding::Utf16BE;
}

QByteArray byteOrderMark(name_draw::TextEncoding encoding)
{
    switch (encoding) {
    case name_draw::TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case name_draw::TextEncoding::Utf16BE:
        return "\xFE\xFF";
    case name_draw::TextEncoding::Utf8:
    case name_draw::TextEncoding::Windows1256:
        break;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const name_draw::ParsedNames parsed = name_draw::parseNamesFile(bytes);
    const QStringList entries = parsed.entries.toStringList();
    if (parsed.encoding != name_draw::fileTextEncoding(bytes)) {
        std::abort();
    }
    for (const QString &entry : entries) {
        if (entry.contains(u'\r') || entry.contains(u'\n')) {
            std::abort();
        }
    }

    // Read in pieces, as a large file is, the bytes hold the same entries.
    if (name_draw::parsePackedNames(bytes, 4).toStringList() != entries) {
        std::abort();
    }

    // What an append writes reads as before plus that one name, in the same
    // encoding (a UTF-16 file that has lost a byte takes no append).
    if (!isUtf16(parsed.encoding) || bytes.size() % 2 == 0) {
        const auto added = name_draw::bytesToAppend({QStringLiteral("Name")}, parsed.encoding,
                                                    parsed.needsLineEnd);
        if (!added) {
            std::abort();
        }
        const name_draw::ParsedNames after = name_draw::parseNamesFile(bytes + *added);
        const QStringList afterEntries = after.entries.toStringList();
        if (after.encoding != parsed.encoding || after.needsLineEnd ||
            afterEntries.size() != entries.size() + 1 || afterEntries.last() != u"Name" ||
            afterEntries.mid(0, entries.size()) != entries) {
            std::abort();
        }
    }

    // In a Unicode file every entry, written back alone, reads back the same
    // (but for a leading U+FEFF, which is taken for a byte order mark).
    if (parsed.encoding != name_draw::TextEncoding::Windows1256) {
        for (const QString &entry : entries) {
            if (entry.startsWith(QChar(0xFEFF))) {
                continue;
            }
            const auto encoded = name_draw::bytesToAppend({entry}, parsed.encoding, false);
            if (!encoded) {
                // Half a surrogate pair out of a UTF-16 file holds no character.
                if (isUtf16(parsed.encoding) && !entry.isValidUtf16()) {
                    continue;
                }
                std::abort();
            }
            if (name_draw::parseNames(byteOrderMark(parsed.encoding) + *encoded) !=
                QStringList{entry}) {
                std::abort();
            }
        }
    }
    return 0;
}
