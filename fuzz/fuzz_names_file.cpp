// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Feeds any bytes to the names-file reader, whatever their encoding and line
// ends: it must never crash, never hand out an entry holding a line end, read
// the names that the whole text decoded at once holds, and read a file the
// same way in pieces and after the program appends a name to it.
#include "names/names_file/names_file.h"
#include "names/names_file/text_encoding.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool isUtf16(names::TextEncoding encoding)
{
    return encoding == names::TextEncoding::Utf16LE || encoding == names::TextEncoding::Utf16BE;
}

QByteArray byteOrderMark(names::TextEncoding encoding)
{
    switch (encoding) {
    case names::TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case names::TextEncoding::Utf16BE:
        return "\xFE\xFF";
    case names::TextEncoding::Utf8:
    case names::TextEncoding::Windows1256:
        break;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const names::ParsedNames parsed = names::parseNamesFile(bytes);
    const QStringList entries = parsed.entries.toStringList();
    if (parsed.encoding != names::fileTextEncoding(bytes)) {
        std::abort();
    }
    QByteArray utf8;
    for (const QString &entry : entries) {
        if (entry.contains(u'\r') || entry.contains(u'\n')) {
            std::abort();
        }
        utf8 += entry.toUtf8() + '\n';
    }
    // Each name decoded on its own reads as the whole text decoded at once,
    // and hands over the same UTF-8.
    const QString whole = names::pieceDecoder(parsed.encoding, true).decode(bytes);
    if (names::packEntries(whole).toStringList() != entries) {
        std::abort();
    }
    QByteArray handed;
    parsed.entries.forEachUtf8(0, parsed.entries.count(),
                               [&handed](QByteArrayView piece) { handed += piece; });
    if (handed != utf8) {
        std::abort();
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (parsed.entries.head(i, 3) !=
            entries.at(i).first(std::min<qsizetype>(3, entries.at(i).size()))) {
            std::abort();
        }
    }

    // Read in pieces, as a large file is, the bytes hold the same entries.
    if (names::parsePackedNames(bytes, 4).toStringList() != entries) {
        std::abort();
    }

    // What an append writes reads as before plus that one name, in the same
    // encoding (a UTF-16 file that has lost a byte takes no append).
    if (!isUtf16(parsed.encoding) || bytes.size() % 2 == 0) {
        const auto added =
            names::bytesToAppend({QStringLiteral("Name")}, parsed.encoding, parsed.needsLineEnd);
        if (!added) {
            std::abort();
        }
        const names::ParsedNames after = names::parseNamesFile(bytes + *added);
        const QStringList afterEntries = after.entries.toStringList();
        if (after.encoding != parsed.encoding || after.needsLineEnd ||
            afterEntries.size() != entries.size() + 1 || afterEntries.last() != u"Name" ||
            afterEntries.mid(0, entries.size()) != entries) {
            std::abort();
        }
    }

    // In a Unicode file every entry, written back alone, reads back the same
    // (but for a leading U+FEFF, which is taken for a byte order mark).
    if (parsed.encoding != names::TextEncoding::Windows1256) {
        for (const QString &entry : entries) {
            if (entry.startsWith(QChar(0xFEFF))) {
                continue;
            }
            const auto encoded = names::bytesToAppend({entry}, parsed.encoding, false);
            if (!encoded) {
                // Half a surrogate pair out of a UTF-16 file holds no character.
                if (isUtf16(parsed.encoding) && !entry.isValidUtf16()) {
                    continue;
                }
                std::abort();
            }
            if (names::parseNames(byteOrderMark(parsed.encoding) + *encoded) !=
                QStringList{entry}) {
                std::abort();
            }
        }
    }
    return 0;
}
