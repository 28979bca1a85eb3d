// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_PACKED_TEXTS_H
#define VALUES_PACKED_TEXTS_H

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>

namespace values {

// The characters of the 256 bytes of a code page that has one character for
// each byte.
using ByteCharacters = std::array<char16_t, 256>;
// And their UTF-8, made once for a list.
struct ByteCharactersUtf8;

// The lines of a file kept as the file's own bytes, with where each line
// starts: a name costs its bytes and four more, and is decoded only when it is
// looked at.
struct CodedLines
{
    QByteArray bytes;
    // Where each line starts, and one more: where the last one ends. A line
    // holds its line end (CR LF, LF or CR), which is not part of its text:
    // every CR and LF of the lines ends one.
    // Made without being filled first: ten million lines are 40 MB.
    std::unique_ptr<quint32[]> starts;
    qsizetype startCount = 0;
    // Through this table when given; else the bytes are UTF-8, and a byte that
    // is not reads as U+FFFD.
    std::shared_ptr<const ByteCharacters> table;
    // The bytes of every line are whole UTF-8: each text's UTF-8 is its bytes.
    bool validUtf8 = false;
};

// Texts in order, held in few buffers: the lines of a file as its bytes (see
// CodedLines), and texts added one by one end to end in one string, with
// where each ends. A million short texts cost a few allocations instead of a
// million; a copy shares the buffers.
class PackedTexts
{
public:
    PackedTexts() = default;
    // Takes the buffer and the end of each text in it, in order; anything
    // after the last end is dropped.
    PackedTexts(QString text, QList<qsizetype> ends);
    explicit PackedTexts(CodedLines lines);

    qsizetype count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    QString at(qsizetype index) const;
    // At most the first `length` characters of the text: a very long one is
    // not decoded whole to be shown.
    QString head(qsizetype index, qsizetype length) const;
    void append(QStringView item);
    void append(const PackedTexts &items);

    // Hands over the UTF-8 of the texts from `first` to before `last`, each
    // followed by a LF, in order, in pieces of any size.
    void forEachUtf8(qsizetype first, qsizetype last,
                     const std::function<void(QByteArrayView)> &take) const;

    // Hands over the UTF-8 of each text from `first` to before `last` with
    // its index, in order, one text at a time: in a file of whole UTF-8, its
    // bytes where they lie, not copied.
    void forEachText(qsizetype first, qsizetype last,
                     const std::function<void(qsizetype, QByteArrayView)> &take) const;

    // The texts that may hold a character for which `wanted` holds, in
    // order: every one that does, and a few more that only look at first as
    // if they might (in the bytes of a file, the texts are not decoded to be
    // looked at). Each UTF-16 unit is asked for: the first half of a
    // surrogate pair for all the characters that it can begin.
    QList<qsizetype> mayHold(const std::function<bool(QChar)> &wanted) const;

    // The UTF-8 of one text, as forEachUtf8 hands it over (without the LF):
    // in a file of whole UTF-8, its bytes, not decoded.
    QByteArray utf8At(qsizetype index) const;
    // The same in pieces, for a text too long to be copied whole.
    void forEachUtf8Of(qsizetype index, const std::function<void(QByteArrayView)> &take) const;

    QStringList toStringList() const;

private:
    struct Block
    {
        qsizetype first = 0; // the index of its first text among all
        // Texts end to end, when there are no lines.
        QString text;
        QList<qsizetype> ends;
        std::shared_ptr<const CodedLines> lines;
        // The UTF-8 of the characters of the lines' table, when they have one.
        std::shared_ptr<const ByteCharactersUtf8> tableUtf8;

        qsizetype count() const { return lines ? lines->startCount - 1 : ends.size(); }
        // The i-th of its texts, when it has no lines.
        QStringView textAt(qsizetype i) const
        {
            const qsizetype start = i == 0 ? 0 : ends.at(i - 1);
            return QStringView(text).sliced(start, ends.at(i) - start);
        }
    };

    const Block &blockOf(qsizetype index) const;

    QList<Block> m_blocks;
    qsizetype m_count = 0;
};

} // namespace values

#endif
