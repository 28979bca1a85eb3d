// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/record_reader.h"

#include "values/sha256.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace record {

namespace {

constexpr qsizetype ChunkBytes = 64 * 1024;
// The most that a row of the programs has.
constexpr qsizetype UsualFields = 22;
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// A field of its own is no start of a text: a U+FEFF at its front is part of it.
constexpr auto FieldDecoding = QStringDecoder::Flag::ConvertInitialBom;

} // namespace

// The fields of one line, fed in pieces. Commas, quotes and line ends are
// single bytes that never occur inside a UTF-8 sequence, so the fields are
// split on the raw bytes and each is decoded once it ends.
class RecordReader::LineParser
{
public:
    // Keeps a pointer to the caller's line, which has to stay in place until finish.
    void start(RecordLine &line)
    {
        m_line = &line;
        m_state = State::FieldStart;
        m_lineHash = values::Sha256();
        resetField();
    }

    void feed(QByteArrayView bytes)
    {
        // Hashed before any splitting, so that the line's hash covers all of its bytes even when
        // the loop below stops at an error.
        m_lineHash.add(bytes);
        const char *data = bytes.data();
        const qsizetype size = bytes.size();
        qsizetype at = 0;
        while (at < size && m_state != State::Error) {
            // A run of bytes that only go into the field, taken at once.
            qsizetype end = at;
            if (m_state == State::Plain) {
                while (end < size && data[end] != ',' && data[end] != '"') {
                    ++end;
                }
            } else if (m_state == State::Quoted) {
                while (end < size && data[end] != '"') {
                    ++end;
                }
            }
            // An empty run means that the byte here decides something: a delimiter, or the first
            // byte after a field's start or after a quote inside quotes. It goes through the state
            // machine alone.
            if (end > at) {
                add(QByteArrayView(data + at, end - at));
                at = end;
            } else {
                take(data[at]);
                ++at;
            }
        }
    }

    void finish(bool ended)
    {
        RecordLine &line = *m_line;
        line.ended = ended;
        line.sha256 = m_lineHash.result();
        // The problem also moves the state to Error, so the unclosed field is not ended below. A
        // line that stops right after a closing quote is in QuoteInQuoted and ends normally.
        if (m_state == State::Quoted) {
            line.cutShort = true;
            problem(QStringLiteral("a quoted field does not close on its line"));
        }
        if (m_state != State::Error) {
            endField();
        }
        // Fields read before the fault are dropped with their hashes, so a caller sees either all
        // the fields of a line or none.
        if (!line.problem.isEmpty()) {
            line.fields.clear();
            line.cutFieldSha256.clear();
        }
    }

private:
    // QuoteInQuoted is the state after a quote within a quoted field, where the next byte decides:
    // a second quote stands for one quote in the text, a comma ends the field. So "a""b" reads as
    // a"b.
    enum class State { FieldStart, Plain, Quoted, QuoteInQuoted, Error };

    void take(char c)
    {
        switch (m_state) {
        case State::FieldStart:
            if (c == '"') {
                m_state = State::Quoted;
            } else if (c == ',') {
                endField();
            } else {
                m_state = State::Plain;
                add(QByteArrayView(&c, 1));
            }
            break;
        case State::Plain:
            if (c == ',') {
                endField();
            } else if (c == '"') {
                problem(QStringLiteral("a quote inside a field without quotes"));
            } else {
                add(QByteArrayView(&c, 1));
            }
            break;
        case State::Quoted:
            if (c == '"') {
                m_state = State::QuoteInQuoted;
            } else {
                add(QByteArrayView(&c, 1));
            }
            break;
        case State::QuoteInQuoted:
            if (c == '"') {
                m_state = State::Quoted;
                add(QByteArrayView(&c, 1));
            } else if (c == ',') {
                endField();
            } else {
                problem(QStringLiteral("a field goes on after its closing quote"));
            }
            break;
        case State::Error:
            break;
        }
    }

    // Keeps a field's raw bytes up to FieldKeepBytes (1,048,576); a field of exactly that size
    // stays whole. With 1,048,570 bytes held, a run of 10 puts 6 into the field, and the other 4
    // go only to the hash.
    void add(QByteArrayView run)
    {
        if (!m_cut) {
            const qsizetype room = FieldKeepBytes - m_field.size();
            if (run.size() <= room) {
                m_field += run;
                return;
            }
            m_field += run.first(room);
            run = run.sliced(room);
            startCut();
        }
        m_fieldHash->add(run);
        (void)m_decoder.decode(run);
    }

    // From here on the field is hashed and checked as it goes, and only its
    // beginning is kept.
    void startCut()
    {
        // The bytes held so far go into the hash and into the kept text before they are cleared.
        // The decoder keeps its state, so a sequence split at the cut is not taken for an error
        // here.
        m_cut = true;
        m_fieldHash.emplace();
        m_fieldHash->add(m_field);
        m_decoder = QStringDecoder(QStringDecoder::Utf8, FieldDecoding);
        m_kept = m_decoder.decode(m_field);
        m_field.clear();
    }

    void endField()
    {
        RecordLine &line = *m_line;
        QString text;
        bool valid = true;
        if (m_cut) {
            valid = !m_decoder.hasError();
            text = m_kept;
            // Grown only when a field is cut, and before the field's text is appended, so that the
            // index matches: if the third field is cut, the list gets three entries, the first two
            // empty.
            line.cutFieldSha256.resize(line.fields.size() + 1);
            line.cutFieldSha256.last() = m_fieldHash->result();
        } else {
            // Stateless makes a sequence left unfinished at the field's end an error, rather than
            // something held over for the next call.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | FieldDecoding);
            text = decoder.decode(m_field);
            valid = !decoder.hasError();
            if (!valid && endsInsideASequence(m_field)) {
                line.cutShort = true;
            }
        }
        if (!valid && line.problem.isEmpty()) {
            line.problem = QStringLiteral("text that is not UTF-8");
        }
        // Appended even when the text is not valid, so that the later fields keep their indexes
        // until finish clears them all.
        line.fields.append(text);
        resetField();
        m_state = State::FieldStart;
    }

    // True when the bytes stop in the middle of a UTF-8 sequence that they
    // begin correctly, as a row cut off while it was written does.
    static bool endsInsideASequence(QByteArrayView bytes)
    {
        for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
            const auto byte = quint8(bytes.at(bytes.size() - back));
            if ((byte & 0xC0) != 0x80) {
                // The lead byte tells how long its sequence should be. E2 82 finds E2 two bytes
                // back with a length of 3, so it is unfinished; E2 82 AC finds it three back and
                // is complete.
                const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return length > back;
            }
        }
        return false;
    }

    // The first problem of a line is the one told. The Error state lasts until the next start.
    void problem(const QString &what)
    {
        if (m_line->problem.isEmpty()) {
            m_line->problem = what;
        }
        m_state = State::Error;
    }

    void resetField()
    {
        m_field.clear();
        m_kept.clear();
        m_cut = false;
        m_fieldHash.reset();
    }

    RecordLine *m_line = nullptr;
    State m_state = State::FieldStart;
    values::Sha256 m_lineHash;
    // Raw bytes of the current field while it is whole; once it is cut this stays empty, and
    // m_kept and m_fieldHash take over.
    QByteArray m_field;
    QString m_kept;
    bool m_cut = false;
    std::optional<values::Sha256> m_fieldHash;
    QStringDecoder m_decoder;
};

RecordReader::RecordReader(Source source)
    : m_source(std::move(source)), m_parser(std::make_unique<LineParser>())
{
}

// The source holds only a view, so the bytes must outlive the reader.
RecordReader::RecordReader(QByteArrayView bytes)
    : RecordReader([bytes, at = qsizetype(0)](char *room, qint64 size) mutable {
          const qint64 count = std::min<qint64>(size, bytes.size() - at);
          if (count <= 0) {
              return qint64(0);
          }
          std::memcpy(room, bytes.data() + at, size_t(count));
          at += qsizetype(count);
          return count;
      })
{
}

// Defined here, where LineParser is complete, as the unique_ptr needs that to delete it.
RecordReader::~RecordReader() = default;

// Replaces the whole buffer, so it may be called only once every byte in it has been fed to the
// parser. A failed read ends the record as its end does; only sourceFailed tells them apart.
bool RecordReader::fill()
{
    if (m_atEnd) {
        return false;
    }
    m_buffer.resize(ChunkBytes);
    const qint64 got = m_source(m_buffer.data(), ChunkBytes);
    if (got <= 0) {
        m_atEnd = true;
        m_failed = got < 0;
        m_buffer.clear();
        m_at = 0;
        return false;
    }
    m_buffer.resize(qsizetype(got));
    m_at = 0;
    return true;
}

bool RecordReader::fillMore()
{
    if (m_atEnd) {
        return false;
    }
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + ChunkBytes);
    const qint64 got = m_source(m_buffer.data() + had, ChunkBytes);
    if (got <= 0) {
        m_atEnd = true;
        m_failed = got < 0;
        m_buffer.resize(had);
        return false;
    }
    m_buffer.resize(had + qsizetype(got));
    return true;
}

bool RecordReader::next(RecordLine &line)
{
    // The line before's room for its fields is kept: a record's lines have
    // about as many each.
    QStringList fields = std::move(line.fields);
    fields.clear();
    line = RecordLine();
    line.fields = std::move(fields);
    line.fields.reserve(UsualFields);
    if (m_at >= m_buffer.size() && !fill()) {
        return false;
    }
    if (!m_started) {
        m_started = true;
        // The mark opens the file, not its first line; a source that gives
        // fewer bytes at a time (a pipe) may give it in pieces.
        while (m_buffer.size() < 3 && fillMore()) {
        }
        if (QByteArrayView(m_buffer).startsWith(QByteArrayView(ByteOrderMark))) {
            m_byteOrderMark = true;
            m_at = 3;
            if (m_at >= m_buffer.size() && !fill()) {
                return false;
            }
        }
    }
    line.line = ++m_lineNumber;
    m_parser->start(line);
    // A CR at the end of one piece may be the first half of the line end.
    bool heldCarriageReturn = false;
    for (;;) {
        const char *begin = m_buffer.constData() + m_at;
        const qsizetype left = m_buffer.size() - m_at;
        const auto *lineFeed = static_cast<const char *>(std::memchr(begin, '\n', size_t(left)));
        if (heldCarriageReturn && !(lineFeed == begin)) {
            m_parser->feed("\r");
        }
        heldCarriageReturn = false;
        if (lineFeed) {
            qsizetype length = lineFeed - begin;
            if (length > 0 && begin[length - 1] == '\r') {
                --length;
            }
            m_parser->feed(QByteArrayView(begin, length));
            m_at += (lineFeed - begin) + 1;
            m_parser->finish(true);
            return true;
        }
        qsizetype length = left;
        if (length > 0 && begin[length - 1] == '\r') {
            heldCarriageReturn = true;
            --length;
        }
        m_parser->feed(QByteArrayView(begin, length));
        m_at = m_buffer.size();
        if (!fill()) {
            if (heldCarriageReturn) {
                m_parser->feed("\r");
            }
            m_parser->finish(false);
            return true;
        }
    }
}

} // namespace record
