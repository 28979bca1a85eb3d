// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/packed_texts.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace values {

// The UTF-8 of each of a table's characters: made once for the lines, not for
// each handing over (a check of a record hands over a few names at each of
// its rows).
struct ByteCharactersUtf8
{
    // Four bytes each, so that each is written in one go; `size` of them count.
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> size{};

    explicit ByteCharactersUtf8(const ByteCharacters &table)
    {
        for (int b = 0; b < 256; ++b) {
            const QByteArray utf8 = QStringView(&table[std::size_t(b)], 1).toUtf8();
            size[std::size_t(b)] = static_cast<unsigned char>(std::min<qsizetype>(utf8.size(), 3));
            std::memcpy(bytes[std::size_t(b)].data(), utf8.constData(), size[std::size_t(b)]);
        }
    }
};

namespace {

struct Span
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// The bytes of a line without its line end.
Span textOf(const CodedLines &lines, qsizetype index)
{
    const char *const bytes = lines.bytes.constData();
    const qsizetype start = lines.starts[std::size_t(index)];
    qsizetype end = lines.starts[std::size_t(index + 1)];
    if (end > start && bytes[end - 1] == '\n') {
        --end;
        if (end > start && bytes[end - 1] == '\r') {
            --end;
        }
    } else if (end > start && bytes[end - 1] == '\r') {
        --end;
    }
    return {start, end};
}

QString decode(const CodedLines &lines, QByteArrayView bytes)
{
    if (lines.table) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *const out = reinterpret_cast<char16_t *>(text.data());
        const ByteCharacters &table = *lines.table;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            out[i] = table[static_cast<unsigned char>(bytes[i])];
        }
        return text;
    }
    // A byte order mark inside the file is a character of the text; only the
    // file's first one was left out of its lines.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

// Gathers small pieces into large ones, so that the taker is called seldom.
class Gather
{
public:
    static constexpr qsizetype Room = 64 * 1024;

    explicit Gather(const std::function<void(QByteArrayView)> &take) : m_take(take) {}
    ~Gather() { flush(); }
    Gather(const Gather &) = delete;
    Gather &operator=(const Gather &) = delete;

    void add(QByteArrayView bytes)
    {
        if (m_used + bytes.size() > Room) {
            flush();
            if (bytes.size() > Room) {
                m_take(bytes);
                return;
            }
        }
        std::memcpy(m_buffer.data() + m_used, bytes.data(), std::size_t(bytes.size()));
        m_used += bytes.size();
    }
    // Room for at most Room bytes at the end, to be written in place; `used`
    // says how many were.
    char *room(qsizetype size)
    {
        if (m_used + size > Room) {
            flush();
        }
        return m_buffer.data() + m_used;
    }
    void used(qsizetype size) { m_used += size; }
    void flush()
    {
        if (m_used > 0) {
            m_take(QByteArrayView(m_buffer.data(), m_used));
            m_used = 0;
        }
    }

private:
    const std::function<void(QByteArrayView)> &m_take;
    std::array<char, Room> m_buffer;
    qsizetype m_used = 0;
};

// Lines in a code page, read through its table in one pass over their bytes
// from the first line's start to the last one's end: every CR and LF among
// them ends a line, so each CR LF and each lone CR or LF goes as one LF.
void tableLinesUtf8(const CodedLines &lines, const ByteCharactersUtf8 &utf8, qsizetype first,
                    qsizetype last, Gather &out)
{
    if (first >= last) {
        return;
    }
    const auto *const bytes = reinterpret_cast<const unsigned char *>(lines.bytes.constData());
    const qsizetype from = lines.starts[std::size_t(first)];
    const qsizetype to = lines.starts[std::size_t(last)];
    // A character takes three bytes at most, and each is written as four.
    constexpr qsizetype Most = (Gather::Room - 1) / 3;
    for (qsizetype at = from; at < to;) {
        const qsizetype stop = at + std::min(to - at, Most);
        char *const room = out.room(3 * (stop - at) + 1);
        char *end = room;
        const auto one = [&](qsizetype j) {
            const unsigned char b = bytes[j];
            if (b != '\r') {
                std::memcpy(end, utf8.bytes[b].data(), 4);
                end += utf8.size[b];
            } else if (j + 1 == to || bytes[j + 1] != '\n') {
                *end++ = '\n';
            }
        };
        qsizetype j = at;
        // Four at a time, each written where the sizes of those before it
        // put it, so that no byte waits for the one before to be written.
        for (; j + 4 <= stop; j += 4) {
            const unsigned char b0 = bytes[j];
            const unsigned char b1 = bytes[j + 1];
            const unsigned char b2 = bytes[j + 2];
            const unsigned char b3 = bytes[j + 3];
            if (b0 == '\r' || b1 == '\r' || b2 == '\r' || b3 == '\r') {
                one(j);
                one(j + 1);
                one(j + 2);
                one(j + 3);
                continue;
            }
            const qsizetype at1 = utf8.size[b0];
            const qsizetype at2 = at1 + utf8.size[b1];
            const qsizetype at3 = at2 + utf8.size[b2];
            std::memcpy(end, utf8.bytes[b0].data(), 4);
            std::memcpy(end + at1, utf8.bytes[b1].data(), 4);
            std::memcpy(end + at2, utf8.bytes[b2].data(), 4);
            std::memcpy(end + at3, utf8.bytes[b3].data(), 4);
            end += at3 + utf8.size[b3];
        }
        for (; j < stop; ++j) {
            one(j);
        }
        out.used(end - room);
        at = stop;
    }
    // The file's last line may have no line end.
    if (to == from || (bytes[to - 1] != '\r' && bytes[to - 1] != '\n')) {
        out.add("\n");
    }
}

bool continuesACharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where a piece of bytes that may not be UTF-8, from `at`, ends so that the
// pieces decoded one by one read as the whole does: before a byte that does
// not continue a character, or before one that three others continuing a
// character come before (no character has more than three), so that it is a
// stray byte of its own.
qsizetype damagedPieceEnd(const char *bytes, qsizetype at, qsizetype end)
{
    constexpr qsizetype Most = Gather::Room / 3;
    if (end - at <= Most) {
        return end;
    }
    const auto endsAPiece = [bytes](qsizetype i) {
        return !continuesACharacter(bytes[i]) ||
               (continuesACharacter(bytes[i - 1]) && continuesACharacter(bytes[i - 2]) &&
                continuesACharacter(bytes[i - 3]));
    };
    qsizetype cut = at + Most;
    while (!endsAPiece(cut)) {
        --cut;
    }
    return cut;
}

void linesUtf8(const CodedLines &lines, const ByteCharactersUtf8 *tableUtf8, qsizetype first,
               qsizetype last, Gather &out)
{
    const char *const bytes = lines.bytes.constData();
    if (lines.validUtf8) {
        // Lines ended by a lone LF are handed over as they lie in the file,
        // many at once.
        qsizetype runStart = -1;
        qsizetype runEnd = -1;
        for (qsizetype i = first; i < last; ++i) {
            const Span text = textOf(lines, i);
            if (text.end < lines.bytes.size() && bytes[text.end] == '\n') {
                if (text.start != runEnd) {
                    if (runStart >= 0) {
                        out.add(QByteArrayView(bytes + runStart, runEnd - runStart));
                    }
                    runStart = text.start;
                }
                runEnd = text.end + 1;
                continue;
            }
            if (runStart >= 0) {
                out.add(QByteArrayView(bytes + runStart, runEnd - runStart));
                runStart = runEnd = -1;
            }
            out.add(QByteArrayView(bytes + text.start, text.end - text.start));
            out.add("\n");
        }
        if (runStart >= 0) {
            out.add(QByteArrayView(bytes + runStart, runEnd - runStart));
        }
        return;
    }
    if (tableUtf8) {
        tableLinesUtf8(lines, *tableUtf8, first, last, out);
        return;
    }
    // Bytes that are not all UTF-8: a very long line is decoded piece by
    // piece, never held as a text of its own.
    for (qsizetype i = first; i < last; ++i) {
        const Span text = textOf(lines, i);
        for (qsizetype at = text.start; at < text.end;) {
            const qsizetype end = damagedPieceEnd(bytes, at, text.end);
            out.add(decode(lines, QByteArrayView(bytes + at, end - at)).toUtf8());
            at = end;
        }
        out.add("\n");
    }
}

// A text of the toolkit's own characters, in pieces that never part the two
// halves of a surrogate pair.
void textUtf8(QStringView text, Gather &out)
{
    constexpr qsizetype Most = Gather::Room / 4;
    while (text.size() > Most) {
        qsizetype piece = Most;
        if (text[piece - 1].isHighSurrogate()) {
            --piece;
        }
        out.add(text.first(piece).toUtf8());
        text = text.sliced(piece);
    }
    out.add(text.toUtf8());
}

} // namespace

PackedTexts::PackedTexts(QString text, QList<qsizetype> ends)
{
    if (ends.isEmpty()) {
        return;
    }
    // Whatever lies past the last end belongs to no text, and appends go
    // right after the last one.
    text.truncate(ends.last());
    m_count = ends.size();
    m_blocks.append(Block{0, std::move(text), std::move(ends), nullptr, nullptr});
}

PackedTexts::PackedTexts(CodedLines lines)
{
    if (lines.startCount < 2) {
        return;
    }
    m_count = lines.startCount - 1;
    auto tableUtf8 =
        lines.table ? std::make_shared<const ByteCharactersUtf8>(*lines.table) : nullptr;
    m_blocks.append(Block{
        0, {}, {}, std::make_shared<const CodedLines>(std::move(lines)), std::move(tableUtf8)});
}

const PackedTexts::Block &PackedTexts::blockOf(qsizetype index) const
{
    // Few blocks: the file's lines and the names typed since.
    const auto after = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), index,
                                        [](qsizetype i, const Block &b) { return i < b.first; });
    return *(after - 1);
}

QString PackedTexts::at(qsizetype index) const
{
    return head(index, -1);
}

QString PackedTexts::head(qsizetype index, qsizetype length) const
{
    const Block &block = blockOf(index);
    const qsizetype i = index - block.first;
    if (!block.lines) {
        QStringView text = block.textAt(i);
        if (length >= 0) {
            text = text.first(std::min(text.size(), length));
        }
        if (text.size() == block.text.size()) {
            // The whole buffer is the text: shared, not copied, which matters
            // for one line of many megabytes.
            return block.text;
        }
        return text.toString();
    }
    const CodedLines &lines = *block.lines;
    const Span text = textOf(lines, i);
    qsizetype size = text.end - text.start;
    if (length >= 0) {
        // A character takes at most four bytes; one more keeps a cut one out
        // of the first `length`.
        size = std::min(size, lines.table ? length : (length + 1) * 4);
    }
    QString decoded = decode(lines, QByteArrayView(lines.bytes.constData() + text.start, size));
    if (length >= 0) {
        decoded.truncate(length);
    }
    return decoded;
}

void PackedTexts::append(QStringView item)
{
    if (m_blocks.isEmpty() || m_blocks.last().lines) {
        m_blocks.append(Block{m_count, {}, {}, nullptr, nullptr});
    }
    Block &block = m_blocks.last();
    block.text.append(item);
    block.ends.append(block.text.size());
    ++m_count;
}

void PackedTexts::append(const PackedTexts &items)
{
    if (isEmpty()) {
        // Shared, not copied.
        *this = items;
        return;
    }
    for (const Block &block : items.m_blocks) {
        if (block.lines || m_blocks.last().lines) {
            Block moved = block;
            moved.first = m_count;
            m_blocks.append(std::move(moved));
            m_count += block.count();
            continue;
        }
        Block &last = m_blocks.last();
        const qsizetype offset = last.text.size();
        last.text.append(block.text);
        last.ends.reserve(last.ends.size() + block.ends.size());
        for (const qsizetype end : block.ends) {
            last.ends.append(offset + end);
        }
        m_count += block.ends.size();
    }
}

void PackedTexts::forEachUtf8(qsizetype first, qsizetype last,
                              const std::function<void(QByteArrayView)> &take) const
{
    Gather out(take);
    last = std::min(last, m_count);
    for (const Block &block : m_blocks) {
        const qsizetype from = std::max(first, block.first) - block.first;
        const qsizetype to = std::min(last, block.first + block.count()) - block.first;
        if (from >= to) {
            continue;
        }
        if (block.lines) {
            linesUtf8(*block.lines, block.tableUtf8.get(), from, to, out);
            continue;
        }
        for (qsizetype i = from; i < to; ++i) {
            textUtf8(block.textAt(i), out);
            out.add("\n");
        }
    }
}

void PackedTexts::forEachUtf8Of(qsizetype index,
                                const std::function<void(QByteArrayView)> &take) const
{
    // Every piece goes on but its last byte, which waits for the next piece:
    // the last byte of all is the LF after the text, and is left out.
    char held = 0;
    bool holding = false;
    forEachUtf8(index, index + 1, [&](QByteArrayView piece) {
        if (piece.isEmpty()) {
            return;
        }
        if (holding) {
            take(QByteArrayView(&held, 1));
        }
        if (piece.size() > 1) {
            take(piece.chopped(1));
        }
        held = piece.back();
        holding = true;
    });
}

namespace {

// Which bytes, or which first two bytes of a UTF-8 character, can begin a
// wanted character: a text whose bytes hold none of them holds none.
class ByteLook
{
public:
    ByteLook(const CodedLines &lines, const std::function<bool(QChar)> &wanted)
    {
        if (lines.table) {
            for (std::size_t b = 0; b < 256; ++b) {
                if (wanted(QChar((*lines.table)[b]))) {
                    m_bytes[b] = Alone;
                }
            }
        } else {
            lookForUtf8(wanted);
        }
        // Every CR and LF of the lines is a line end, in no text: a wanted
        // one would make every line look as if it held it.
        m_bytes['\r'] = Nothing;
        m_bytes['\n'] = Nothing;
    }

    // The lines whose bytes may hold a wanted character, in order: one pass
    // over the whole file, each line found from where the first such bytes
    // lie in it. Line ends hold none.
    void find(const CodedLines &lines, qsizetype first, QList<qsizetype> &found) const
    {
        const auto *const b = reinterpret_cast<const unsigned char *>(lines.bytes.constData());
        const quint32 *const starts = lines.starts.get();
        const qsizetype end = lines.startCount > 0 ? starts[lines.startCount - 1] : 0;
        qsizetype at = lines.startCount > 0 ? starts[0] : 0;
        while (at < end) {
            const unsigned char look = m_bytes[b[at]];
            if (look == Nothing ||
                (look == First &&
                 (at + 1 >= end || !m_pairs[std::size_t(b[at]) << 8 | b[at + 1]]))) {
                ++at;
                continue;
            }
            const qsizetype line =
                std::upper_bound(starts, starts + lines.startCount - 1, quint32(at)) - starts - 1;
            found.append(first + line);
            at = starts[line + 1];
        }
    }

private:
    void lookForUtf8(const std::function<bool(QChar)> &wanted)
    {
        for (char32_t c = 0; c < 0x10000; ++c) {
            // A lone surrogate has no UTF-8 of its own; the first half of a
            // pair stands for the 1024 characters it begins, whose UTF-8
            // all begin with the same two bytes.
            if (c >= 0xDC00 && c <= 0xDFFF) {
                continue;
            }
            if (!wanted(QChar(char16_t(c)))) {
                continue;
            }
            if (c >= 0xD800 && c <= 0xDBFF) {
                const char32_t beyond = 0x10000 + ((c - 0xD800) << 10);
                const auto first = static_cast<unsigned char>(0xF0 | beyond >> 18);
                const auto second = static_cast<unsigned char>(0x80 | ((beyond >> 12) & 0x3F));
                if (m_bytes[first] != Alone) {
                    m_bytes[first] = First;
                }
                m_pairs[std::size_t(first) << 8 | second] = true;
                continue;
            }
            if (c < 0x80) {
                m_bytes[c] = Alone;
                continue;
            }
            // The first two bytes of its UTF-8.
            const auto first =
                static_cast<unsigned char>(c < 0x800 ? 0xC0 | c >> 6 : 0xE0 | c >> 12);
            const auto second =
                static_cast<unsigned char>(0x80 | ((c < 0x800 ? c : c >> 6) & 0x3F));
            if (m_bytes[first] != Alone) {
                m_bytes[first] = First;
            }
            m_pairs[std::size_t(first) << 8 | second] = true;
        }
        // A byte that is not UTF-8 reads as U+FFFD.
        if (wanted(QChar::ReplacementCharacter)) {
            std::fill(m_bytes.begin() + 0x80, m_bytes.end(), Alone);
        }
    }

    enum : unsigned char { Nothing, Alone, First };
    std::array<unsigned char, 256> m_bytes{};
    std::vector<bool> m_pairs = std::vector<bool>(65536);
};

} // namespace

QList<qsizetype> PackedTexts::mayHold(const std::function<bool(QChar)> &wanted) const
{
    QList<qsizetype> found;
    for (const Block &block : m_blocks) {
        if (!block.lines) {
            for (qsizetype i = 0; i < block.ends.size(); ++i) {
                const QStringView text = block.textAt(i);
                if (std::any_of(text.begin(), text.end(), wanted)) {
                    found.append(block.first + i);
                }
            }
            continue;
        }
        ByteLook(*block.lines, wanted).find(*block.lines, block.first, found);
    }
    return found;
}

void PackedTexts::forEachText(qsizetype first, qsizetype last,
                              const std::function<void(qsizetype, QByteArrayView)> &take) const
{
    last = std::min(last, m_count);
    for (const Block &block : m_blocks) {
        const qsizetype from = std::max(first, block.first) - block.first;
        const qsizetype to = std::min(last, block.first + block.count()) - block.first;
        for (qsizetype i = from; i < to; ++i) {
            if (!block.lines) {
                take(block.first + i, block.textAt(i).toUtf8());
                continue;
            }
            const CodedLines &lines = *block.lines;
            const Span text = textOf(lines, i);
            const QByteArrayView bytes(lines.bytes.constData() + text.start, text.end - text.start);
            if (lines.validUtf8) {
                take(block.first + i, bytes);
            } else {
                take(block.first + i, decode(lines, bytes).toUtf8());
            }
        }
    }
}

QByteArray PackedTexts::utf8At(qsizetype index) const
{
    QByteArray utf8;
    forEachUtf8Of(index, [&utf8](QByteArrayView bytes) { utf8 += bytes; });
    return utf8;
}

QStringList PackedTexts::toStringList() const
{
    QStringList texts;
    texts.reserve(count());
    for (qsizetype i = 0; i < count(); ++i) {
        texts.append(at(i));
    }
    return texts;
}

} // namespace values
