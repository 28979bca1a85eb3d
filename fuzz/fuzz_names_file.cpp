// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Feeds any bytes to the names-file reader, whatever their encoding and line
// ends: it must never crash, never hand out an entry holding a line end, read
// the names that the whole text decoded at once holds, and read a file the
// same way in pieces and after the program appends a name to it; its passes
// over the bytes find the same sixteen bytes at a time as one at a time.
#include "names/names_file/names_file.h"
#include "names/names_file/piece_scan.h"
#include "names/names_file/text_encoding.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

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

bool sameLook(const names::PieceLook &a, const names::PieceLook &b)
{
    return a.validUtf8 == b.validUtf8 && a.high.continuing == b.high.continuing &&
           a.high.leading == b.high.leading && a.lineEnds == b.lineEnds;
}

// The look at the bytes cut in two at `cut`, each piece fed in chunks of
// `chunk` bytes, and the line starts both pieces write.
template <typename Looker>
std::pair<names::PieceLook, std::vector<quint32>>
lookInTwo(QByteArrayView bytes, qsizetype cut, qsizetype chunk,
          quint32 *(*write)(QByteArrayView, qsizetype, qsizetype, quint32 *))
{
    names::PieceLook whole;
    std::vector<quint32> starts(std::size_t(bytes.size()));
    quint32 *out = starts.data();
    for (const auto &[begin, end] : {std::pair{qsizetype(0), cut}, std::pair{cut, bytes.size()}}) {
        Looker looker(bytes.first(begin));
        for (qsizetype at = begin; at < end; at += chunk) {
            looker.add(bytes.sliced(at, std::min(chunk, end - at)));
        }
        const names::PieceLook look = looker.finish(end == bytes.size());
        whole.validUtf8 = whole.validUtf8 && look.validUtf8;
        whole.high += look.high;
        whole.lineEnds += look.lineEnds;
        out = write(bytes, begin, end, out);
    }
    starts.resize(std::size_t(out - starts.data()));
    return {whole, starts};
}

// The passes over a large file's bytes find what the toolkit and a byte at a
// time find, the vector ones as the plain ones, wherever the pieces are cut.
void checkPasses(QByteArrayView bytes)
{
    const qsizetype cut =
        bytes.isEmpty() ? 0
                        : qsizetype(static_cast<unsigned char>(bytes.front())) % (bytes.size() + 1);
    const qsizetype chunk =
        bytes.size() < 2 ? 1 : 1 + qsizetype(static_cast<unsigned char>(bytes.back())) % 40;
    const auto plain = lookInTwo<names::bytewise::PieceLooker>(bytes, cut, chunk,
                                                               names::bytewise::writeLineStarts);
    if (plain.first.validUtf8 != bytes.isValidUtf8() ||
        std::size_t(plain.first.lineEnds) != plain.second.size()) {
        std::abort();
    }
#ifdef __SSE2__
    const auto vector =
        lookInTwo<names::sse2::PieceLooker>(bytes, cut, chunk, names::sse2::writeLineStarts);
    if (!sameLook(plain.first, vector.first) || plain.second != vector.second) {
        std::abort();
    }
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkPasses(bytes);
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
