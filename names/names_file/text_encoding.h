// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_TEXT_ENCODING_H
#define NAMES_NAMES_FILE_TEXT_ENCODING_H

#include "values/packed_texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

#include <memory>
#include <optional>

namespace names {

// The names file is Windows-1256 unless an editor saved it as UTF-8 or, with
// a byte order mark, as UTF-16.
enum class TextEncoding {
    Windows1256,
    Utf8,
    Utf16LE,
    Utf16BE,
};

// The mark that begins a names file the program makes: UTF-8 follows.
inline constexpr QByteArrayView Utf8ByteOrderMark("\xEF\xBB\xBF");

// How the whole text of a file is read, and so how names are appended to it:
// - a UTF-16 byte order mark (either byte order) makes it UTF-16;
// - bytes that are all ASCII read the same in every other encoding; they are
//   taken for Windows-1256, as an older list of Latin names may be (a file
//   with nothing in it yet is begun as UTF-8 with a byte order mark);
// - valid UTF-8 is UTF-8, and so is anything after a UTF-8 byte order mark;
// - otherwise the file is UTF-8 with damaged bytes when at least nine in ten
//   of its characters beyond ASCII are whole UTF-8 characters (each damaged
//   byte reads as one U+FFFD), and Windows-1256 when not. Arabic text in
//   Windows-1256 is mostly letters from 0xC1 up, which would have to lead a
//   UTF-8 character, and almost never followed by the 0x80-0xBF bytes that
//   would have to continue one: well under half of such a file reads as whole
//   UTF-8 characters, so it is never taken for UTF-8.
TextEncoding fileTextEncoding(QByteArrayView bytes);

// Bytes 0x80-0xBF can only continue a UTF-8 character, bytes 0xC0-0xFF only
// lead one (or be damaged).
struct HighBytes
{
    qsizetype continuing = 0;
    qsizetype leading = 0;

    HighBytes &operator+=(const HighBytes &other)
    {
        continuing += other.continuing;
        leading += other.leading;
        return *this;
    }
};
HighBytes countHighBytes(QByteArrayView bytes);

// Each whole character beyond ASCII has one leading byte and at least one
// continuing one, and each damaged byte reads as one U+FFFD; so where nine in
// ten characters are whole, the leading bytes are at most 10/9 of the
// continuing ones. Most Windows-1256 files fail this count, and so are never
// decoded as UTF-8 at all.
bool mayBeDamagedUtf8(const HighBytes &high);
// The rule of fileTextEncoding() for bytes that are not valid UTF-8.
bool isDamagedUtf8(QByteArrayView bytes);

// Whether the file's last line wants a line end before a name can be
// appended: false for an empty file or one that is only a byte order mark.
bool needsLineEnd(QByteArrayView bytes, TextEncoding encoding);

// A decoder for a piece of a file's text that starts at a character and ends
// at a line end or at the end of the file. Only at the start of the file is a
// byte order mark dropped; further in it is a character of the text. A UTF-8
// character cut short at the end of the piece reads as U+FFFD.
QStringDecoder pieceDecoder(TextEncoding encoding, bool atFileStart);

// The characters of the 256 bytes in Windows-1256, from the converter itself,
// built once: a name is decoded through it without a call to the converter.
// Nothing when the system has no converter for the code page.
std::shared_ptr<const values::ByteCharacters> windows1256Characters();

// Nothing when the encoding cannot hold every character of the text. UTF-16
// is written without a byte order mark: the file's own is at its start.
std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding);

} // namespace names

#endif
