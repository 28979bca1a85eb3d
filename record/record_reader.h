// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_RECORD_READER_H
#define RECORD_RECORD_READER_H

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace record {

// One line of a record as read back: its fields, the SHA-256 of its bytes as
// stored (without its line end, and the first line without the byte order
// mark), whether a line end closed it, and what is wrong with it when it
// cannot be read as fields.
struct RecordLine
{
    qsizetype line = 0;
    QStringList fields;
    // A field longer than the reader keeps holds only its beginning in
    // fields; here, at its index, the SHA-256 of all of its bytes. Empty
    // where every field is whole.
    QList<QByteArray> cutFieldSha256;
    QByteArray sha256;
    bool ended = true;
    // The line stops inside a quoted field or a UTF-8 sequence: what a
    // writer leaves when it stops in the middle of a row.
    bool cutShort = false;
    QString problem;

    bool isCut(qsizetype field) const
    {
        return field < cutFieldSha256.size() && !cutFieldSha256.at(field).isEmpty();
    }
};

// Reads a record line by line from a source, in pieces, so that memory stays
// bounded whatever the file holds: a field beyond FieldKeepBytes is kept as
// its beginning and its hash. A line is what ends with LF (a CR before it
// belongs to the line end); a quoted field does not go on past its line.
class RecordReader
{
public:
    // Fills the room given, returns how much it filled: 0 at the end, less
    // than 0 when the source cannot be read.
    using Source = std::function<qint64(char *room, qint64 size)>;
    static constexpr qsizetype FieldKeepBytes = qsizetype(1) << 20;

    explicit RecordReader(Source source);
    explicit RecordReader(QByteArrayView bytes);
    ~RecordReader();
    RecordReader(const RecordReader &) = delete;
    RecordReader &operator=(const RecordReader &) = delete;

    // The next line, or false at the end. The first line is the header.
    bool next(RecordLine &line);
    bool startsWithByteOrderMark() const { return m_byteOrderMark; }
    bool sourceFailed() const { return m_failed; }

private:
    class LineParser;

    bool fill();
    // Adds the source's next piece to what the buffer holds.
    bool fillMore();

    Source m_source;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_started = false;
    bool m_byteOrderMark = false;
    qsizetype m_lineNumber = 0;
    std::unique_ptr<LineParser> m_parser;
};

} // namespace record

#endif
