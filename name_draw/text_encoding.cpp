#include "name_draw/text_encoding.h"

#include <QStringEncoder>

#include <algorithm>

namespace name_draw {
namespace {

constexpr auto windows1256 = "windows-1256";

bool startsWith(QByteArrayView bytes, QByteArrayView mark)
{
    return bytes.size() >= mark.size() && bytes.first(mark.size()) == mark;
}

const QByteArrayView utf8Bom("\xEF\xBB\xBF");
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

// Bytes 0x80-0xBF can only continue a UTF-8 character, bytes 0xC0-0xFF only
// lead one (or be damaged).
struct HighBytes
{
    qsizetype continuing = 0;
    qsizetype leading = 0;
};

HighBytes countHighBytes(QByteArrayView bytes)
{
    HighBytes count;
    // Counted in short runs into small counters, so that the loop vectorises.
    constexpr qsizetype run = 255;
    for (qsizetype start = 0; start < bytes.size(); start += run) {
        unsigned char continuing = 0;
        unsigned char leading = 0;
        const qsizetype end = std::min(bytes.size(), start + run);
        for (qsizetype i = start; i < end; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            continuing = static_cast<unsigned char>(continuing + ((b & 0xC0) == 0x80));
            leading = static_cast<unsigned char>(leading + (b >= 0xC0));
        }
        count.continuing += continuing;
        count.leading += leading;
    }
    return count;
}

// The rule for a file that is not valid UTF-8 (see fileTextEncoding). Each
// whole character beyond ASCII has one leading byte and at least one
// continuing byte, and each damaged byte reads as one U+FFFD; so where nine in
// ten characters are whole, leading bytes are at most 10/9 of the continuing
// ones. Most files fail that count without being decoded at all.
bool isDamagedUtf8(QByteArrayView bytes)
{
    const HighBytes high = countHighBytes(bytes);
    if (9 * high.leading > 10 * high.continuing) {
        return false;
    }
    const QString text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
                             .decode(bytes);
    qsizetype damaged = 0;
    qsizetype whole = 0;
    for (const QChar c : text) {
        damaged += c == QChar::ReplacementCharacter;
        whole += c.unicode() >= 0x80 && c != QChar::ReplacementCharacter;
    }
    return 9 * damaged <= whole;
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

TextEncoding fileTextEncoding(QByteArrayView bytes)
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
    if (startsWith(bytes, utf8Bom) || isDamagedUtf8(bytes)) {
        return TextEncoding::Utf8;
    }
    return TextEncoding::Windows1256;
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
    if (bytes.isEmpty() || bytes == utf8Bom) {
        return false;
    }
    return !bytes.endsWith('\r') && !bytes.endsWith('\n');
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

QString decodeFileText(QByteArrayView bytes)
{
    return pieceDecoder(fileTextEncoding(bytes), true).decode(bytes);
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

} // namespace name_draw
