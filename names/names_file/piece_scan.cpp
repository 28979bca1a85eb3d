// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Both ways hold each byte to the same rule: whether a continuing byte
// (0x80-0xBF) is wanted there follows from the three bytes before it (after
// the first byte of a character of two, three or four bytes), and it must
// stand exactly where one is wanted; 0xC0, 0xC1 and 0xF5-0xFF never stand
// anywhere; after 0xE0, 0xED, 0xF0 and 0xF4 the second byte has a narrower
// range (no overlong form, no surrogate, nothing past U+10FFFF). So the bytes
// are whole UTF-8 exactly when no byte breaks the rule and no character is
// cut short at the end, and each piece can be judged apart.
#include "names/names_file/piece_scan.h"

#include <algorithm>
#include <cstring>

namespace names {
namespace {

// A copy of none may come from no bytes at all.
void copyBytes(char *to, const char *from, qsizetype size)
{
    if (size > 0) {
        std::memcpy(to, from, std::size_t(size));
    }
}

} // namespace

quint32 *writeLineStarts(QByteArrayView bytes, qsizetype from, qsizetype to, quint32 *out)
{
#ifdef __SSE2__
    return sse2::writeLineStarts(bytes, from, to, out);
#else
    return bytewise::writeLineStarts(bytes, from, to, out);
#endif
}

namespace bytewise {

PieceLooker::PieceLooker(QByteArrayView before)
{
    const qsizetype kept = std::min<qsizetype>(before.size(), 3);
    copyBytes(reinterpret_cast<char *>(m_before) + 3 - kept, before.data() + before.size() - kept,
              kept);
}

void PieceLooker::add(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const unsigned char before1 = m_before[2];
        const bool wanted = before1 >= 0xC0 || m_before[1] >= 0xE0 || m_before[0] >= 0xF0;
        const bool continuing = (b & 0xC0) == 0x80;
        const bool outOfRange = (before1 == 0xE0 && b < 0xA0) || (before1 == 0xED && b >= 0xA0) ||
                                (before1 == 0xF0 && b < 0x90) || (before1 == 0xF4 && b >= 0x90);
        if (wanted != continuing || b == 0xC0 || b == 0xC1 || b >= 0xF5 || outOfRange) {
            m_look.validUtf8 = false;
        }
        m_look.high.continuing += continuing;
        m_look.high.leading += b >= 0xC0;
        m_look.lineEnds += b == '\r' || (b == '\n' && before1 != '\r');
        m_before[0] = m_before[1];
        m_before[1] = before1;
        m_before[2] = b;
    }
}

PieceLook PieceLooker::finish(bool atEnd)
{
    if (atEnd && (m_before[2] >= 0xC0 || m_before[1] >= 0xE0 || m_before[0] >= 0xF0)) {
        m_look.validUtf8 = false;
    }
    return m_look;
}

quint32 *writeLineStarts(QByteArrayView bytes, qsizetype from, qsizetype to, quint32 *out)
{
    const char *const b = bytes.data();
    const qsizetype size = bytes.size();
    for (qsizetype i = from; i < to; ++i) {
        if (b[i] == '\r') {
            *out++ = quint32(i + (i + 1 < size && b[i + 1] == '\n' ? 2 : 1));
        } else if (b[i] == '\n' && (i == 0 || b[i - 1] != '\r')) {
            *out++ = quint32(i + 1);
        }
    }
    return out;
}

} // namespace bytewise

#ifdef __SSE2__
namespace sse2 {
namespace {

__m128i bytes16(unsigned char byte)
{
    return _mm_set1_epi8(static_cast<char>(byte));
}

// SSE2 compares bytes only as signed numbers: with the top bit flipped, they
// order as the bytes themselves do.
__m128i flipped(__m128i bytes)
{
    return _mm_xor_si128(bytes, bytes16(0x80));
}

// In lanes of flipped bytes: where the byte is at least, or less than, `byte`.
__m128i atLeast(__m128i flippedBytes, unsigned char byte)
{
    return _mm_cmpgt_epi8(flippedBytes, bytes16(static_cast<unsigned char>((byte ^ 0x80) - 1)));
}

__m128i lessThan(__m128i flippedBytes, unsigned char byte)
{
    return _mm_cmplt_epi8(flippedBytes, bytes16(byte ^ 0x80));
}

// Where the second byte after `first` is out of its range.
__m128i secondOutOfRange(__m128i x1, unsigned char first, __m128i outside)
{
    return _mm_and_si128(_mm_cmpeq_epi8(x1, bytes16(first ^ 0x80)), outside);
}

// All lanes below `count`.
__m128i firstLanes(int count)
{
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(count)));
}

qsizetype total(__m128i sums)
{
    alignas(16) long long lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), sums);
    return qsizetype(lanes[0] + lanes[1]);
}

__m128i loaded(const char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// Where the bytes of the block at `at` break the rule of UTF-8, in the lanes
// that belong to the piece; the three bytes before the block are read there.
inline __m128i brokenRule(const char *at, __m128i bytes, __m128i continuing, __m128i lanes)
{
    // Plain ASCII after plain ASCII wants nothing and breaks nothing.
    const __m128i before3 = loaded(at - 3);
    if (_mm_movemask_epi8(_mm_or_si128(bytes, before3)) == 0) {
        return _mm_setzero_si128();
    }
    const __m128i x = flipped(bytes);
    const __m128i x1 = flipped(loaded(at - 1));
    const __m128i x3 = flipped(before3);
    // 0xC0 and 0xC1 could only begin an overlong form.
    __m128i bad = _mm_cmpeq_epi8(_mm_and_si128(bytes, bytes16(0xFE)), bytes16(0xC0));
    __m128i wanted = atLeast(x1, 0xC0);
    if (_mm_movemask_epi8(_mm_or_si128(atLeast(x, 0xE0), atLeast(x3, 0xE0))) != 0) {
        wanted = _mm_or_si128(wanted, atLeast(flipped(loaded(at - 2)), 0xE0));
        wanted = _mm_or_si128(wanted, atLeast(x3, 0xF0));
        bad = _mm_or_si128(bad, atLeast(x, 0xF5));
        bad = _mm_or_si128(bad, secondOutOfRange(x1, 0xE0, lessThan(x, 0xA0)));
        bad = _mm_or_si128(bad, secondOutOfRange(x1, 0xED, atLeast(x, 0xA0)));
        bad = _mm_or_si128(bad, secondOutOfRange(x1, 0xF0, lessThan(x, 0x90)));
        bad = _mm_or_si128(bad, secondOutOfRange(x1, 0xF4, atLeast(x, 0x90)));
    }
    return _mm_and_si128(_mm_or_si128(bad, _mm_xor_si128(wanted, continuing)), lanes);
}

// The block of sixteen bytes at `at`, the three before it readable there too.
// Always inline, so that the counts stay in registers from block to block.
[[gnu::always_inline]] inline void lookAtBlock(LaneCounts &counts, const char *at, bool valid,
                                               __m128i lanes)
{
    const __m128i bytes = loaded(at);
    // As signed numbers, the bytes beyond ASCII are those below 0, and those
    // that continue a character (0x80-0xBF) those below 0xC0's.
    const __m128i continuing = _mm_cmplt_epi8(bytes, bytes16(0xC0));
    counts.high = _mm_sub_epi8(counts.high, _mm_cmplt_epi8(bytes, _mm_setzero_si128()));
    counts.continuing = _mm_sub_epi8(counts.continuing, continuing);
    // Each CR ends a line, and each LF but the one of a CR LF.
    const __m128i cr = _mm_cmpeq_epi8(bytes, bytes16('\r'));
    const __m128i lf = _mm_cmpeq_epi8(bytes, bytes16('\n'));
    const __m128i crBefore = _mm_cmpeq_epi8(loaded(at - 1), bytes16('\r'));
    counts.lineEnds =
        _mm_sub_epi8(counts.lineEnds, _mm_or_si128(cr, _mm_andnot_si128(crBefore, lf)));
    if (valid) {
        counts.errors = _mm_or_si128(counts.errors, brokenRule(at, bytes, continuing, lanes));
    }
}

} // namespace

PieceLooker::PieceLooker(QByteArrayView before)
{
    // Its last bytes at the end of the window, NUL bytes ahead of them.
    const qsizetype kept = std::min<qsizetype>(before.size(), 16);
    copyBytes(m_window + 16 - kept, before.data() + before.size() - kept, kept);
}

void PieceLooker::add(QByteArrayView bytes)
{
    const char *b = bytes.data();
    qsizetype size = bytes.size();
    if (m_partialSize > 0) {
        const qsizetype taken = std::min<qsizetype>(16 - m_partialSize, size);
        copyBytes(m_partial + m_partialSize, b, taken);
        m_partialSize += int(taken);
        b += taken;
        size -= taken;
        if (m_partialSize < 16) {
            return;
        }
        addBlockAfterWindow(m_partial);
        m_partialSize = 0;
    }
    qsizetype i = 0;
    if (size >= 16) {
        // The first block's bytes before it are the window's; every other
        // block's lie just before it.
        addBlockAfterWindow(b);
        const __m128i all = _mm_cmpeq_epi8(_mm_setzero_si128(), _mm_setzero_si128());
        for (i = 16; i + 16 <= size;) {
            // As many blocks as the lanes can count before they are added up.
            const qsizetype blocks = std::min<qsizetype>((size - i) / 16, 255 - m_blocks);
            // A copy of the counts, which stays in registers.
            LaneCounts counts = m_counts;
            const bool valid = m_valid;
            for (const qsizetype end = i + 16 * blocks; i < end; i += 16) {
                lookAtBlock(counts, b + i, valid, all);
            }
            m_counts = counts;
            m_blocks += int(blocks);
            if (m_blocks == 255) {
                addUp();
            }
        }
        std::memcpy(m_window, b + i - 16, 16);
    }
    m_partialSize = int(size - i);
    copyBytes(m_partial, b + i, m_partialSize);
}

PieceLook PieceLooker::finish(bool atEnd)
{
    if (m_partialSize > 0) {
        std::memset(m_partial + m_partialSize, 0, std::size_t(16 - m_partialSize));
        // At the end of the file, the NUL bytes after it find a character
        // cut short; before another piece, that piece's look does.
        addBlockAfterWindow(m_partial, atEnd ? 16 : m_partialSize);
        m_partialSize = 0;
    } else if (atEnd) {
        const char nothing[16] = {};
        addBlockAfterWindow(nothing);
    }
    addUp();
    PieceLook look;
    look.validUtf8 = m_valid;
    look.high.continuing = total(m_continuingSum);
    look.high.leading = total(m_highSum) - look.high.continuing;
    look.lineEnds = total(m_lineEndsSum);
    return look;
}

void PieceLooker::addBlockAfterWindow(const char *block, int lanes)
{
    std::memcpy(m_window + 16, block, 16);
    lookAtBlock(m_counts, m_window + 16, m_valid, firstLanes(lanes));
    if (++m_blocks == 255) {
        addUp();
    }
    std::memcpy(m_window, m_window + 16, 16);
}

void PieceLooker::addUp()
{
    // Once the piece is known not to be UTF-8, only its counts are taken: a
    // Windows-1256 file shows it within its first few letters.
    m_valid = m_valid && _mm_movemask_epi8(m_counts.errors) == 0;
    const __m128i zero = _mm_setzero_si128();
    m_highSum = _mm_add_epi64(m_highSum, _mm_sad_epu8(m_counts.high, zero));
    m_continuingSum = _mm_add_epi64(m_continuingSum, _mm_sad_epu8(m_counts.continuing, zero));
    m_lineEndsSum = _mm_add_epi64(m_lineEndsSum, _mm_sad_epu8(m_counts.lineEnds, zero));
    m_counts.high = m_counts.continuing = m_counts.lineEnds = zero;
    m_blocks = 0;
}

quint32 *writeLineStarts(QByteArrayView bytes, qsizetype from, qsizetype to, quint32 *out)
{
    const char *const b = bytes.data();
    const qsizetype size = bytes.size();
    const __m128i lf = bytes16('\n');
    const __m128i cr = bytes16('\r');
    // The first byte and the last blocks have no byte before or after them
    // to load with them.
    qsizetype i = from;
    if (i == 0 && i < to) {
        out = bytewise::writeLineStarts(bytes, 0, 1, out);
        i = 1;
    }
    const qsizetype last = std::min(to, size - 1);
    for (; i + 16 <= last; i += 16) {
        const __m128i block = loaded(b + i);
        const __m128i crs = _mm_cmpeq_epi8(block, cr);
        const __m128i ends =
            _mm_or_si128(crs, _mm_andnot_si128(_mm_cmpeq_epi8(loaded(b + i - 1), cr),
                                               _mm_cmpeq_epi8(block, lf)));
        const auto pairs =
            unsigned(_mm_movemask_epi8(_mm_and_si128(crs, _mm_cmpeq_epi8(loaded(b + i + 1), lf))));
        auto found = unsigned(_mm_movemask_epi8(ends));
        while (found != 0) {
            const int lane = __builtin_ctz(found);
            *out++ = quint32(i + lane + 1 + ((pairs >> lane) & 1));
            found &= found - 1;
        }
    }
    return bytewise::writeLineStarts(bytes, i, to, out);
}

} // namespace sse2
#endif

} // namespace names
