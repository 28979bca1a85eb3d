// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The reading of a names file's bytes into its names: in pieces at once, each
// piece judged for the encoding and its line ends found in the same pass, so
// that nothing walks the whole file alone. The names stay in the file's bytes
// and are decoded only when looked at.
#include "names/names_file/names_file.h"
#include "names/names_file/names_file_state.h"
#include "names/names_file/text_encoding.h"

#include <algorithm>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace names {
namespace {

// How far past a piece's share its end looks for a LF before it ends at a
// character instead: a file of one very long line is still read in pieces.
constexpr qsizetype LineEndReach = 64 * 1024;

// Whether a piece may end just before this byte: no UTF-8 character is cut
// (the byte does not continue one) and no CR LF (it is no LF). Windows-1256
// has only one-byte characters.
bool beginsAPiece(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b & 0xC0) != 0x80 && b != '\n';
}

// Where the piece that reaches `from` ends: just after the first LF within
// reach, else before the first byte there that may begin one; -1 when none
// comes before the end.
qsizetype pieceEnd(QByteArrayView bytes, qsizetype from)
{
    const qsizetype reach = std::min(bytes.size(), from + LineEndReach);
    const qsizetype lf = bytes.first(reach).indexOf('\n', from);
    if (lf >= 0) {
        return lf + 1;
    }
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (beginsAPiece(bytes[i])) {
            return i;
        }
    }
    return -1;
}

// Pieces of a file's bytes that can be judged and searched apart: each one
// ends just after a LF where one comes soon after its share of the bytes, else
// before a byte that begins a character. So the file is valid UTF-8 only if
// every piece is, and each piece counts its own line ends.
QList<QByteArrayView> piecesApart(QByteArrayView bytes, qsizetype count)
{
    QList<QByteArrayView> pieces;
    qsizetype start = 0;
    for (qsizetype left = count; left > 1 && start < bytes.size(); --left) {
        const qsizetype end =
            pieceEnd(bytes, start + std::max<qsizetype>(1, (bytes.size() - start) / left));
        if (end < 0 || end >= bytes.size()) {
            break;
        }
        pieces.append(bytes.sliced(start, end - start));
        start = end;
    }
    if (start < bytes.size() || pieces.isEmpty()) {
        pieces.append(bytes.sliced(start));
    }
    return pieces;
}

// A piece takes about a millisecond per mebibyte, far more than starting a
// thread for it.
qsizetype worthwhilePieces(qsizetype size)
{
    constexpr qsizetype pieceBytes = 1024 * 1024;
    const qsizetype threads = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<qsizetype>(size / pieceBytes, 1, threads);
}

// Runs the job for each of `count` pieces, all at once (the first on this
// thread), and waits for them all.
template <typename Job> auto eachPiece(qsizetype count, Job job)
{
    using Result = decltype(job(qsizetype(0)));
    std::vector<Result> results;
    if (count <= 0) {
        return results;
    }
    std::vector<std::future<Result>> others;
    for (qsizetype i = 1; i < count; ++i) {
        others.push_back(std::async(std::launch::async, job, i));
    }
    results.reserve(std::size_t(count));
    results.push_back(job(0));
    for (std::future<Result> &other : others) {
        results.push_back(other.get());
    }
    return results;
}

// CR LF, a lone LF and a lone CR each end a line.
qsizetype countLineEnds(QByteArrayView piece)
{
    const auto *const b = reinterpret_cast<const unsigned char *>(piece.data());
    const qsizetype size = piece.size();
    if (size == 0) {
        return 0;
    }
    // No branch per byte, so that the compiler can vectorise it.
    qsizetype count = 0;
    for (qsizetype i = 0; i + 1 < size; ++i) {
        count += (b[i] == '\n') | ((b[i] == '\r') & (b[i + 1] != '\n'));
    }
    return count + (b[size - 1] == '\n' || b[size - 1] == '\r');
}

// Writes where each line after a line end starts, `offset` added.
void writeLineStarts(QByteArrayView piece, quint32 offset, quint32 *out)
{
    const char *const b = piece.data();
    const qsizetype size = piece.size();
    const auto lineEndAt = [&](qsizetype i) {
        if (b[i] == '\n' || (b[i] == '\r' && (i + 1 == size || b[i + 1] != '\n'))) {
            *out++ = offset + quint32(i + 1);
        }
    };
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time; only the CR and LF among them are looked at.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        auto found = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
        while (found != 0) {
            lineEndAt(i + __builtin_ctz(found));
            found &= found - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        lineEndAt(i);
    }
}

struct PieceLook
{
    bool validUtf8 = true;
    HighBytes high;
    qsizetype lineEnds = 0;
};

QByteArrayView utf8Bom()
{
    return "\xEF\xBB\xBF";
}

struct Judged
{
    std::vector<PieceLook> looks;
    PieceLook whole;
    TextEncoding encoding = TextEncoding::Windows1256;
};

// The rule of fileTextEncoding(), from what the pieces find, all at once.
Judged judge(QByteArrayView bytes, const QList<QByteArrayView> &pieces)
{
    Judged judged;
    judged.looks = eachPiece(pieces.size(), [&pieces](qsizetype i) {
        const QByteArrayView piece = pieces.at(i);
        return PieceLook{piece.isValidUtf8(), countHighBytes(piece), countLineEnds(piece)};
    });
    PieceLook &whole = judged.whole;
    for (const PieceLook &look : judged.looks) {
        whole.validUtf8 = whole.validUtf8 && look.validUtf8;
        whole.high += look.high;
        whole.lineEnds += look.lineEnds;
    }
    if (whole.validUtf8) {
        const bool ascii = whole.high.continuing == 0 && whole.high.leading == 0;
        judged.encoding = ascii ? TextEncoding::Windows1256 : TextEncoding::Utf8;
    } else if (bytes.startsWith(utf8Bom()) ||
               (mayBeDamagedUtf8(whole.high) && isDamagedUtf8(bytes))) {
        judged.encoding = TextEncoding::Utf8;
    }
    return judged;
}

std::optional<TextEncoding> utf16Encoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        return TextEncoding::Utf16LE;
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return TextEncoding::Utf16BE;
    }
    return std::nullopt;
}

// UTF-16 is read whole: a LF byte may be half of any of its characters.
ParsedNames parseUtf16(QByteArrayView bytes, TextEncoding encoding)
{
    return {packEntries(pieceDecoder(encoding, true).decode(bytes)), encoding,
            needsLineEnd(bytes, encoding)};
}

} // namespace

ParsedNames parseNamesFile(QByteArray bytes, qsizetype pieceCount)
{
    if (const std::optional<TextEncoding> utf16 = utf16Encoding(bytes)) {
        return parseUtf16(bytes, *utf16);
    }
    if (isTooLargeToRead(bytes.size())) {
        return {};
    }
    if (pieceCount <= 0) {
        pieceCount = worthwhilePieces(bytes.size());
    }
    const QList<QByteArrayView> pieces = piecesApart(bytes, pieceCount);
    const Judged judged = judge(bytes, pieces);
    const TextEncoding encoding = judged.encoding;
    const bool bom = bytes.startsWith(utf8Bom());
    const std::vector<PieceLook> &looks = judged.looks;
    const PieceLook &whole = judged.whole;

    // Where each line starts: the first just after a byte order mark, each
    // other after a line end, and the end of the last line.
    values::CodedLines lines;
    const qsizetype begin = encoding == TextEncoding::Utf8 && bom ? utf8Bom().size() : 0;
    const bool lastUnended =
        whole.lineEnds == 0 ? begin < bytes.size() : !bytes.endsWith('\n') && !bytes.endsWith('\r');
    lines.startCount = 1 + whole.lineEnds + (lastUnended ? 1 : 0);
    lines.starts.reset(new quint32[std::size_t(lines.startCount)]);
    quint32 *const starts = lines.starts.get();
    starts[0] = quint32(begin);
    std::vector<qsizetype> firstOut(looks.size());
    for (std::size_t i = 1; i < looks.size(); ++i) {
        firstOut[i] = firstOut[i - 1] + looks[i - 1].lineEnds;
    }
    // A piece inside a long line has none to write.
    std::vector<qsizetype> withLineEnds;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        if (looks[i].lineEnds > 0) {
            withLineEnds.push_back(qsizetype(i));
        }
    }
    eachPiece(qsizetype(withLineEnds.size()), [&](qsizetype k) {
        const qsizetype i = withLineEnds[std::size_t(k)];
        const quint32 offset = quint32(pieces.at(i).data() - bytes.constData());
        writeLineStarts(pieces.at(i), offset, starts + 1 + firstOut[std::size_t(i)]);
        return 0;
    });
    if (lastUnended) {
        starts[lines.startCount - 1] = quint32(bytes.size());
    }
    lines.table = encoding == TextEncoding::Windows1256 ? windows1256Characters() : nullptr;
    lines.validUtf8 = whole.validUtf8;
    const bool lineEndFirst = needsLineEnd(bytes, encoding);
    lines.bytes = std::move(bytes);
    return {values::PackedTexts(std::move(lines)), encoding, lineEndFirst};
}

qsizetype readInPieces(int fd, QByteArray &bytes)
{
    constexpr qsizetype pieceBytes = 8 * 1024 * 1024;
    const qsizetype size = bytes.size();
    // The buffer is left in the system's ordinary pages: large pages taken
    // for it held the window's thread still for 15 to 40 ms while a typed
    // name's read of a large changed file faulted them in, and made the start
    // slower as well.
    const qsizetype threads = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype count = std::clamp<qsizetype>(size / pieceBytes, 1, threads);
    const qsizetype each = (size + count - 1) / std::max<qsizetype>(count, 1);
    const auto readPiece = [fd, &bytes, size, each](qsizetype piece) {
        qsizetype at = piece * each;
        const qsizetype end = std::min(size, at + each);
        while (at < end) {
            const ssize_t n = ::pread(fd, bytes.data() + at, std::size_t(end - at), at);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            at += n;
        }
        return at;
    };
    const std::vector<qsizetype> reached = eachPiece(count, readPiece);
    // Only what lies unbroken from the start counts.
    for (qsizetype piece = 0; piece < count; ++piece) {
        if (reached[std::size_t(piece)] < std::min(size, (piece + 1) * each)) {
            return reached[std::size_t(piece)];
        }
    }
    return size;
}

TextEncoding judgeEncoding(QByteArrayView bytes)
{
    if (const std::optional<TextEncoding> utf16 = utf16Encoding(bytes)) {
        return *utf16;
    }
    return judge(bytes, piecesApart(bytes, worthwhilePieces(bytes.size()))).encoding;
}

ParsedNames parseNamesFile(QByteArrayView bytes, qsizetype pieceCount)
{
    return parseNamesFile(bytes.toByteArray(), pieceCount);
}

} // namespace names
