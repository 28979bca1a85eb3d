// The reading of a names file's bytes into its names: in pieces at once, each
// piece judged for the encoding and its line ends found in the same pass, so
// that nothing walks the whole file alone. The names stay in the file's bytes
// and are decoded only when looked at.
#include "names/names_file/names_file.h"
#include "names/names_file/text_encoding.h"

#include <algorithm>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace names {
namespace {

// Pieces of a file's bytes that can be read apart: all but the last end just
// after a LF. In either encoding that byte is only ever a line end, never part
// of a character, and no CR LF is cut.
QList<QByteArrayView> piecesAtLineEnds(QByteArrayView bytes, qsizetype count)
{
    QList<QByteArrayView> pieces;
    qsizetype start = 0;
    for (qsizetype left = count; left > 1 && start < bytes.size(); --left) {
        const qsizetype lf = bytes.indexOf('\n', start + (bytes.size() - start) / left);
        if (lf < 0) {
            break;
        }
        pieces.append(bytes.sliced(start, lf + 1 - start));
        start = lf + 1;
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

// Runs the job on each piece, all at once, and waits for them all.
template <typename Job>
auto eachPiece(const QList<QByteArrayView> &pieces, Job job)
{
    using Result = decltype(job(qsizetype(0)));
    std::vector<std::future<Result>> others;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        others.push_back(std::async(std::launch::async, job, i));
    }
    std::vector<Result> results;
    results.reserve(std::size_t(pieces.size()));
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
        auto found = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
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

// UTF-16 is read whole: a LF byte may be half of any of its characters.
ParsedNames parseUtf16(QByteArrayView bytes, TextEncoding encoding)
{
    return {packEntries(pieceDecoder(encoding, true).decode(bytes)), encoding,
            needsLineEnd(bytes, encoding), false};
}

} // namespace

ParsedNames parseNamesFile(QByteArray bytes, qsizetype pieceCount)
{
    if (bytes.startsWith("\xFF\xFE")) {
        return parseUtf16(bytes, TextEncoding::Utf16LE);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return parseUtf16(bytes, TextEncoding::Utf16BE);
    }
    if (bytes.size() >= qsizetype(std::numeric_limits<quint32>::max())) {
        ParsedNames tooLarge;
        tooLarge.tooLarge = true;
        return tooLarge;
    }
    if (pieceCount <= 0) {
        pieceCount = worthwhilePieces(bytes.size());
    }
    const QList<QByteArrayView> pieces = piecesAtLineEnds(bytes, pieceCount);
    const std::vector<PieceLook> looks = eachPiece(pieces, [&pieces](qsizetype i) {
        const QByteArrayView piece = pieces.at(i);
        return PieceLook{piece.isValidUtf8(), countHighBytes(piece), countLineEnds(piece)};
    });
    PieceLook whole;
    for (const PieceLook &look : looks) {
        whole.validUtf8 = whole.validUtf8 && look.validUtf8;
        whole.high += look.high;
        whole.lineEnds += look.lineEnds;
    }

    // The rule of fileTextEncoding(), from what the pieces found.
    TextEncoding encoding = TextEncoding::Windows1256;
    const bool bom = bytes.startsWith(utf8Bom());
    if (whole.validUtf8) {
        const bool ascii = whole.high.continuing == 0 && whole.high.leading == 0;
        encoding = ascii ? TextEncoding::Windows1256 : TextEncoding::Utf8;
    } else if (bom || (mayBeDamagedUtf8(whole.high) && isDamagedUtf8(bytes))) {
        encoding = TextEncoding::Utf8;
    }

    // Where each line starts: the first just after a byte order mark, each
    // other after a line end, and the end of the last line.
    values::CodedLines lines;
    const qsizetype begin = encoding == TextEncoding::Utf8 && bom ? utf8Bom().size() : 0;
    const bool lastUnended = whole.lineEnds == 0 ? begin < bytes.size()
                                                 : !bytes.endsWith('\n') && !bytes.endsWith('\r');
    lines.startCount = 1 + whole.lineEnds + (lastUnended ? 1 : 0);
    lines.starts.reset(new quint32[std::size_t(lines.startCount)]);
    quint32 *const starts = lines.starts.get();
    starts[0] = quint32(begin);
    std::vector<qsizetype> firstOut(looks.size());
    for (std::size_t i = 1; i < looks.size(); ++i) {
        firstOut[i] = firstOut[i - 1] + looks[i - 1].lineEnds;
    }
    eachPiece(pieces, [&](qsizetype i) {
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
    return {values::PackedTexts(std::move(lines)), encoding, lineEndFirst, false};
}

ParsedNames parseNamesFile(QByteArrayView bytes, qsizetype pieceCount)
{
    return parseNamesFile(bytes.toByteArray(), pieceCount);
}

} // namespace names
