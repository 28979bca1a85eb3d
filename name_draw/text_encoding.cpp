#include "name_draw/text_encoding.h"

#include <QStringEncoder>

#include <algorithm>

namespace name_draw {
namespace {

constexpr auto windows1256 = "windows-1256";

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the sequence that a lead byte starts; 0 for bytes that never
// start one.
int sequenceLength(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        return 4;
    }
    return 0;
}

bool hasNonAscii(QByteArrayView bytes)
{
    // One pass without a branch per byte, so that the compiler can vectorise it.
    unsigned char all = 0;
    for (const char byte : bytes) {
        all |= static_cast<unsigned char>(byte);
    }
    return (all & 0x80) != 0;
}

} // namespace

Utf8Look lookForUtf8(QByteArrayView bytes)
{
    return {bytes.isValidUtf8(), hasNonAscii(bytes)};
}

TextEncoding encodingOf(const Utf8Look &look)
{
    return look.valid && look.nonAscii ? TextEncoding::Utf8 : TextEncoding::Windows1256;
}

QByteArrayView withoutCutAtEnd(QByteArrayView bytes)
{
    // A sequence is at most four bytes, so the lead of a cut one is among the
    // last three.
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const char byte = bytes[bytes.size() - back];
        if (!isContinuation(byte)) {
            const int length = sequenceLength(byte);
            return length > back ? bytes.first(bytes.size() - back) : bytes;
        }
    }
    return bytes;
}

QByteArrayView withoutCutAtStart(QByteArrayView bytes)
{
    qsizetype skip = 0;
    while (skip < 3 && skip < bytes.size() && isContinuation(bytes[skip])) {
        ++skip;
    }
    return bytes.sliced(skip);
}

TextEncoding fileTextEncoding(QByteArrayView bytes)
{
    return bytes.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1256;
}

QStringDecoder pieceDecoder(TextEncoding encoding, bool atFileStart)
{
    if (encoding == TextEncoding::Windows1256) {
        QStringDecoder decoder(windows1256);
        if (decoder.isValid()) {
            return decoder;
        }
        // Without the code page, keep what is readable rather than nothing.
    }
    // The default decoder drops a byte order mark at the start.
    return atFileStart
               ? QStringDecoder(QStringDecoder::Utf8)
               : QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
}

std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding)
{
    // Half a surrogate pair is no character at all; the UTF-8 encoder would
    // write a stand-in without a word.
    if (!text.isValidUtf16()) {
        return std::nullopt;
    }
    QStringEncoder encoder = encoding == TextEncoding::Utf8 ? QStringEncoder(QStringEncoder::Utf8)
                                                            : QStringEncoder(windows1256);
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
