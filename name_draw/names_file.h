#ifndef NAME_DRAW_NAMES_FILE_H
#define NAME_DRAW_NAMES_FILE_H

#include "common/packed_texts.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace name_draw {

// names.txt in the program's folder.
QString namesFilePath(const QString &folder);

// The entries of the names file in file order. A missing or unreadable file
// gives what could be read (nothing when missing) and creates no file.
common::PackedTexts loadPackedNames(const QString &path);
QStringList loadNames(const QString &path);

// The entries that the bytes of a names file hold: a pure function, so that it
// can be fed any bytes at all. A large file is read in pieces at once, split at
// line ends; pieceCount 0 takes as many as are worth it.
common::PackedTexts parsePackedNames(QByteArrayView bytes, qsizetype pieceCount = 0);
QStringList parseNames(QByteArrayView bytes);

// Splits text into entries. CR LF, a lone LF and a lone CR each end one; a line
// end at the very end adds no entry. The entries keep the text's own buffer.
common::PackedTexts packEntries(QString text);

enum class AppendResult {
    Saved,
    CannotEncode, // the file's encoding cannot hold the name; nothing was written
    WriteFailed,  // read-only file, full disk, ...; nothing passes for success
};

// Appends one name and a line end. Only ever appends: nothing already in the
// file is rewritten.
AppendResult appendName(const QString &path, const QString &name);

} // namespace name_draw

#endif
