// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_NAMES_FILE_H
#define NAMES_NAMES_FILE_NAMES_FILE_H

#include "names/names_file/text_encoding.h"
#include "record/durable_append.h"
#include "values/packed_texts.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace names {

// names.txt in the program's folder.
QString namesFilePath(const QString &folder);

// What the program learnt of the names file when it last read or appended to
// it, so that an append need not read a large file again: how it is encoded
// and whether its last line is ended. The file's identity, size and time tell
// whether someone else has changed it since; then it is judged afresh.
struct NamesFileState
{
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    TextEncoding encoding = TextEncoding::Windows1256;
    bool needsLineEnd = false;
};

struct LoadedNames
{
    values::PackedTexts entries;
    NamesFileState state;
    // names.txt is there but could not be read as a file of names: no read
    // permission, a folder, a device, a pipe. A missing file is no fault.
    bool unreadable = false;
};

// The entries of the names file in file order. A missing or unreadable file
// gives what could be read (nothing when missing) and creates no file. Only a
// plain file is read, and nothing here can wait on a pipe or a device.
LoadedNames loadNamesFile(const QString &path);
values::PackedTexts loadPackedNames(const QString &path);
QStringList loadNames(const QString &path);

struct ParsedNames
{
    values::PackedTexts entries;
    TextEncoding encoding = TextEncoding::Windows1256;
    bool needsLineEnd = false;
};

// The entries that the bytes of a names file hold: a pure function, so that it
// can be fed any bytes at all. A large file is read in pieces at once, split at
// line ends; pieceCount 0 takes as many as are worth it. The entries keep the
// bytes themselves. More bytes than MostNamesFileBytes hold no entries (the
// load does not read such a file at all).
ParsedNames parseNamesFile(QByteArray bytes, qsizetype pieceCount = 0);
ParsedNames parseNamesFile(QByteArrayView bytes, qsizetype pieceCount = 0);
values::PackedTexts parsePackedNames(QByteArrayView bytes, qsizetype pieceCount = 0);
QStringList parseNames(QByteArrayView bytes);

// Splits text into entries. CR LF, a lone LF and a lone CR each end one; a line
// end at the very end adds no entry. The entries keep the text's own buffer.
values::PackedTexts packEntries(QString text);

// The names in a typed or pasted text: one for each line that is not empty,
// blanks kept, in order.
QStringList namesInText(const QString &text);

enum class AppendResult {
    Saved,
    CannotEncode, // the file's encoding cannot hold a name; nothing was written
    WriteFailed,  // read-only, full disk, not a plain file...; the file is as it was
};

// The bytes that an append of the names writes to a file in that encoding:
// a line end first when its last line has none, then each name and CR LF.
// Nothing when the encoding cannot hold a name.
std::optional<QByteArray> bytesToAppend(const QStringList &names, TextEncoding encoding,
                                        bool lineEndFirst);

// The calls of an append that reach the disk, for the tests and the benchmark.
using AppendCalls = record::DiskCalls;

// Appends the names, each followed by CR LF, in one write, and flushes them to
// the disk before it returns. Only ever appends: nothing already in the file is
// rewritten, and an append that fails part-way is cut off again, so the file
// is exactly as it was. Only a plain file (or a missing one, which is created)
// is opened. A file with nothing in it yet, missing or empty, is begun with a
// UTF-8 byte order mark and written in UTF-8; any other keeps its encoding.
// The names hold no line ends. The state is what is known of the
// file; a successful append brings it up to date.
AppendResult appendNames(const QString &path, const QStringList &names, NamesFileState &state,
                         const AppendCalls &calls = {});
// The same for one name, with the file judged afresh.
AppendResult appendName(const QString &path, const QString &name);

} // namespace names

#endif
