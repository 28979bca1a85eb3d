#ifndef NAME_DRAW_TEXT_ENCODING_H
#define NAME_DRAW_TEXT_ENCODING_H

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <optional>

namespace name_draw {

// The names file is Windows-1256 unless an editor saved it as UTF-8.
enum class TextEncoding {
    Windows1256,
    Utf8,
};

// What a stretch of bytes says about UTF-8.
struct Utf8Look
{
    bool valid = true;     // decodes as UTF-8 without a fault
    bool nonAscii = false; // holds a byte beyond ASCII (a byte order mark counts)
};

Utf8Look lookForUtf8(QByteArrayView bytes);

// UTF-8 when the bytes are valid UTF-8 and hold something beyond ASCII;
// otherwise Windows-1256, which reads every byte.
TextEncoding encodingOf(const Utf8Look &look);

// Bytes cut out of a longer text may start or end inside a UTF-8 sequence;
// these drop such a broken sequence at the cut so that it does not count as
// a fault.
QByteArrayView withoutCutAtEnd(QByteArrayView bytes);
QByteArrayView withoutCutAtStart(QByteArrayView bytes);

// How the whole text of a file reads: UTF-8 when it is valid UTF-8, else
// Windows-1256.
TextEncoding fileTextEncoding(QByteArrayView bytes);

// A decoder for a piece of a file's text that starts at a character. Only at
// the start of the file is a UTF-8 byte order mark dropped; further in it is a
// character of the text.
QStringDecoder pieceDecoder(TextEncoding encoding, bool atFileStart);

// Nothing when the encoding cannot hold every character of the text.
std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding);

} // namespace name_draw

#endif
