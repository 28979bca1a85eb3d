// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_PIECE_SCAN_H
#define NAMES_NAMES_FILE_PIECE_SCAN_H

#include "names/names_file/text_encoding.h"

#include <QByteArrayView>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace names {

// What a look at a piece of a names file finds: whether its bytes are whole
// UTF-8, its bytes beyond ASCII, and its line ends (each CR, and each LF but
// the one of a CR LF).
struct PieceLook
{
    bool validUtf8 = true;
    HighBytes high;
    qsizetype lineEnds = 0;
};

// The passes over the bytes of a large file, which is read in pieces at once:
// each piece is looked at as it comes in, in chunks of any size, apart from
// the others; the bytes just before it tell how a character or a CR LF runs
// into it. Then, once the whole file is in, each piece's line starts are
// written. Two ways of each: a byte at a time, and sixteen bytes at a time
// with SSE2, which every x86-64 processor has; the build takes the second
// where it can, and the first is what the second is held to.
namespace bytewise {

class PieceLooker
{
public:
    explicit PieceLooker(QByteArrayView before = {});
    void add(QByteArrayView bytes);
    // atEnd: the file ends with the bytes added, and a character cut short
    // there is not whole. Otherwise the next piece's look tells.
    PieceLook finish(bool atEnd);

private:
    // The last three bytes, the latest last.
    unsigned char m_before[3] = {};
    PieceLook m_look;
};

// Writes where the line after each line end in bytes [from, to) starts, in
// order (after its CR LF, or its lone CR or LF), and gives the end of what
// it wrote.
quint32 *writeLineStarts(QByteArrayView bytes, qsizetype from, qsizetype to, quint32 *out);

} // namespace bytewise

#ifdef __SSE2__
namespace sse2 {

// Counts in byte lanes: the bytes beyond ASCII, those that continue a
// character, the line ends; and where a byte breaks the rule of UTF-8.
struct LaneCounts
{
    __m128i high = _mm_setzero_si128();
    __m128i continuing = _mm_setzero_si128();
    __m128i lineEnds = _mm_setzero_si128();
    __m128i errors = _mm_setzero_si128();
};

class PieceLooker
{
public:
    explicit PieceLooker(QByteArrayView before = {});
    void add(QByteArrayView bytes);
    PieceLook finish(bool atEnd);

private:
    // The block after the bytes of m_window; only its first `lanes` bytes
    // belong to the piece.
    void addBlockAfterWindow(const char *block, int lanes = 16);
    void addUp();

    // The sixteen bytes before the next block, then room for the block.
    alignas(16) char m_window[32] = {};
    // Added up every 255 blocks, before a lane can overflow.
    LaneCounts m_counts;
    int m_blocks = 0;
    bool m_valid = true;
    __m128i m_highSum = _mm_setzero_si128();
    __m128i m_continuingSum = _mm_setzero_si128();
    __m128i m_lineEndsSum = _mm_setzero_si128();
    // The start of a block that the bytes added so far have not filled.
    alignas(16) char m_partial[16] = {};
    int m_partialSize = 0;
};

quint32 *writeLineStarts(QByteArrayView bytes, qsizetype from, qsizetype to, quint32 *out);

} // namespace sse2

using PieceLooker = sse2::PieceLooker;
#else
using PieceLooker = bytewise::PieceLooker;
#endif

quint32 *writeLineStarts(QByteArrayView bytes, qsizetype from, qsizetype to, quint32 *out);

} // namespace names

#endif
