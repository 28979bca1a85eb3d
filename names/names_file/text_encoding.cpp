// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/text_encoding.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace names {
namespace {

constexpr auto windows1256 = "windows-1256";

bool startsWith(QByteArrayView bytes, QByteArrayView mark)
{
    return bytes.size() >= mark.size() && bytes.first(mark.size()) == mark;
}

const QByteArrayView utf16LEBom("\xFF\xFE");
const QByteArrayView utf16BEBom("\xFE\xFF");

bool hasNonAscii(QByteArrayView bytes)
{
    // One pass without a branch per byte, so that the compiler can vectorise it.
    unsigned char all = 0;
    for (const char byte : bytes) {
        all |= static_cast<unsigned char>(byte);
    }
    return (all & 0x80) != 0;
}

QStringEncoder encoderFor(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringEncoder(QStringEncoder::Utf8);
    case TextEncoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE);
    case TextEncoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE);
    case TextEncoding::Windows1256:
        break;
    }
    return QStringEncoder(windows1256);
}

} // namespace

HighBytes countHighBytes(QByteArrayView bytes)
{
    // Sixteen bytes at a time in byte counters, each run short enough that
    // they cannot overflow.
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    HighBytes count;
    const char *const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i + 16 <= size) {
        Bytes16 continuing = {};
        Bytes16 leading = {};
        for (int run = 0; run < 255 && i + 16 <= size; ++run, i += 16) {
            Bytes16 block;
            std::memcpy(&block, data + i, sizeof block);
            continuing -= reinterpret_cast<Bytes16>((block & 0xC0) == 0x80);
            leading -= reinterpret_cast<Bytes16>(block >= 0xC0);
        }
        for (int lane = 0; lane < 16; ++lane) {
            count.continuing += continuing[lane];
            count.leading += leading[lane];
        }
    }
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        count.continuing += (b & 0xC0) == 0x80;
        count.leading += b >= 0xC0;
    }
    return count;
}

bool mayBeDamagedUtf8(const HighBytes &high)
{
    return 9 * high.leading <= 10 * high.continuing;
}

bool isDamagedUtf8(QByteArrayView bytes)
{
    if (!mayBeDamagedUtf8(countHighBytes(bytes))) {
        return false;
    }
    const QString text =
        QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless).decode(bytes);
    qsizetype damaged = 0;
    qsizetype whole = 0;
    for (const QChar c : text) {
        damaged += c == QChar::ReplacementCharacter;
        whole += c.unicode() >= 0x80 && c != QChar::ReplacementCharacter;
    }
    return 9 * damaged <= whole;
}

namespace {

// The encoding when the bytes show it plainly: a byte order mark, or valid
// UTF-8 (or plain ASCII). Nothing when they are not valid UTF-8: then they are
// Windows-1256 unless isDamagedUtf8() holds.
std::optional<TextEncoding> plainEncoding(QByteArrayView bytes)
{
    if (startsWith(bytes, utf16LEBom)) {
        return TextEncoding::Utf16LE;
    }
    if (startsWith(bytes, utf16BEBom)) {
        return TextEncoding::Utf16BE;
    }
    if (bytes.isValidUtf8()) {
        return hasNonAscii(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1256;
    }
    if (startsWith(bytes, Utf8ByteOrderMark)) {
        return TextEncoding::Utf8;
    }
    return std::nullopt;
}

} // namespace

TextEncoding fileTextEncoding(QByteArrayView bytes)
{
    if (const std::optional<TextEncoding> plain = plainEncoding(bytes)) {
        return *plain;
    }
    return isDamagedUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1256;
}

bool needsLineEnd(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        if (bytes.size() <= 2) {
            return false;
        }
        if (bytes.size() % 2 != 0) {
            return true;
        }
        const bool le = encoding == TextEncoding::Utf16LE;
        const auto low = static_cast<unsigned char>(bytes[bytes.size() - (le ? 2 : 1)]);
        const auto high = static_cast<unsigned char>(bytes[bytes.size() - (le ? 1 : 2)]);
        return high != 0 || (low != '\r' && low != '\n');
    }
    case TextEncoding::Utf8:
    case TextEncoding::Windows1256:
        break;
    }
    if (bytes.isEmpty() || bytes == Utf8ByteOrderMark) {
        return false;
    }
    return !bytes.endsWith('\r') && !bytes.endsWith('\n');
}

std::shared_ptr<const values::ByteCharacters> windows1256Characters()
{
    static const std::shared_ptr<const values::ByteCharacters> characters =
        []() -> std::shared_ptr<const values::ByteCharacters> {
        if (!QStringDecoder(windows1256).isValid()) {
            return nullptr;
        }
        auto table = std::make_shared<values::ByteCharacters>();
        for (int b = 0; b < 256; ++b) {
            // Each byte on its own: the code page has no state between them.
            const char byte = char(b);
            const QString c = QStringDecoder(windows1256).decode(QByteArrayView(&byte, 1));
            (*table)[std::size_t(b)] = c.size() == 1 ? c.front().unicode() : u'\uFFFD';
        }
        return table;
    }();
    return characters;
}

QStringDecoder pieceDecoder(TextEncoding encoding, bool atFileStart)
{
    // The default decoders drop a byte order mark at the start.
    const QStringDecoder::Flags flags =
        atFileStart ? QStringDecoder::Flag::Stateless
                    : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE, flags);
    case TextEncoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE, flags);
    case TextEncoding::Windows1256: {
        QStringDecoder decoder(windows1256);
        if (decoder.isValid()) {
            return decoder;
        }
        // Without the code page, keep what is readable rather than nothing.
        break;
    }
    case TextEncoding::Utf8:
        break;
    }
    return QStringDecoder(QStringDecoder::Utf8, flags);
}

std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding)
{
    // Half a surrogate pair is no character at all; the Unicode encoders would
    // write a stand-in without a word.
    if (!text.isValidUtf16()) {
        return std::nullopt;
    }
    QStringEncoder encoder = encoderFor(encoding);
    if (!encoder.isValid()) {
        // ASCII reads the same in the code page, so it can still be written.
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            return text.toLatin1();
        }
        return std::nullopt;
    }
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace names
