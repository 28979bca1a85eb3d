// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The reading of a names file's bytes into its names, in pieces at once: each
// thread reads its piece a chunk at a time and looks at each chunk while it is
// still in the processor's cache (whether it is UTF-8, its bytes beyond
// ASCII, its line ends), so that the encoding is judged and the list's size
// known without another walk over the file; then each writes where its lines
// start. The names stay in the file's bytes and are decoded only when looked
// at.
#include "names/names_file/names_file.h"
#include "names/names_file/names_file_state.h"
#include "names/names_file/piece_scan.h"
#include "names/names_file/text_encoding.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <future>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace names {
namespace {

// The bytes before a piece that its look takes to know how it begins.
constexpr qsizetype LookBack = 16;
// What a thread reads and looks at in one go: small enough to be still in the
// processor's cache when it is looked at, large enough that the calls cost
// nothing beside the copy.
constexpr qsizetype ChunkBytes = 256 * 1024;

// The processors this process may run on, not the machine's: a program held
// to two of fifteen would have fifteen threads take turns on two.
qsizetype processorsToUse()
{
    return std::max(1, QThread::idealThreadCount());
}

// A piece is read and looked at in about a millisecond per mebibyte, far more
// than a thread costs to start.
qsizetype worthwhilePieces(qsizetype size, qsizetype pieceBytes)
{
    return std::clamp<qsizetype>(size / pieceBytes, 1, processorsToUse());
}

// Where each of `count` pieces of about the same size begins; the last ends at
// the end. At least one piece, empty for no bytes.
std::vector<qsizetype> pieceStarts(qsizetype size, qsizetype count)
{
    count = std::clamp<qsizetype>(count, 1, std::max<qsizetype>(size, 1));
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < count; ++i) {
        starts.push_back(size / count * i + std::min(i, size % count));
    }
    return starts;
}

qsizetype pieceEnd(const std::vector<qsizetype> &starts, std::size_t piece, qsizetype size)
{
    return piece + 1 < starts.size() ? starts[piece + 1] : size;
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

std::vector<PieceLook> lookInMemory(QByteArrayView bytes, const std::vector<qsizetype> &starts)
{
    return eachPiece(qsizetype(starts.size()), [&](qsizetype i) {
        const qsizetype begin = starts[std::size_t(i)];
        const qsizetype end = pieceEnd(starts, std::size_t(i), bytes.size());
        const qsizetype back = std::min(begin, LookBack);
        PieceLooker looker(bytes.sliced(begin - back, back));
        looker.add(bytes.sliced(begin, end - begin));
        return looker.finish(end == bytes.size());
    });
}

QByteArrayView utf8Bom()
{
    return "\xEF\xBB\xBF";
}

struct Judged
{
    PieceLook whole;
    TextEncoding encoding = TextEncoding::Windows1256;
};

// The rule of fileTextEncoding(), from what the pieces found.
Judged judge(QByteArrayView bytes, const std::vector<PieceLook> &looks)
{
    Judged judged;
    PieceLook &whole = judged.whole;
    for (const PieceLook &look : looks) {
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

// Has the system give the bytes' pages at once, where it can: cheaper than a
// fault for each page as the read first reaches it. Where it cannot, the read
// takes them page by page.
void givePages(char *bytes, qsizetype size)
{
#ifdef MADV_POPULATE_WRITE
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(bytes) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(bytes) + quintptr(size)) & ~(page - 1);
    if (end > first) {
        (void)::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    Q_UNUSED(bytes);
    Q_UNUSED(size);
#endif
}

// The names of bytes whose pieces have been looked at.
ParsedNames parseLooked(QByteArray bytes, const PiecesLooked &looked)
{
    const Judged judged = judge(bytes, looked.looks);
    const TextEncoding encoding = judged.encoding;
    const bool bom = bytes.startsWith(utf8Bom());
    const std::vector<PieceLook> &looks = looked.looks;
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
    std::vector<std::size_t> withLineEnds;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        if (looks[i].lineEnds > 0) {
            withLineEnds.push_back(i);
        }
    }
    eachPiece(qsizetype(withLineEnds.size()), [&](qsizetype k) {
        const std::size_t i = withLineEnds[std::size_t(k)];
        quint32 *const out = starts + 1 + firstOut[i];
        givePages(reinterpret_cast<char *>(out), looks[i].lineEnds * qsizetype(sizeof(quint32)));
        writeLineStarts(bytes, looked.starts[i], pieceEnd(looked.starts, i, bytes.size()), out);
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

// Reads as much of [at, end) as the file gives, into its place in the bytes;
// gives where the read stopped.
qsizetype readFrom(int fd, char *bytes, qsizetype at, qsizetype end)
{
    while (at < end) {
        const ssize_t n = ::pread(fd, bytes + at, std::size_t(end - at), at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        at += n;
    }
    return at;
}

struct PieceRead
{
    qsizetype reached = 0;
    PieceLook look;
    // The bytes before the piece as its look read them for itself, before the
    // piece ahead of it had been read.
    QByteArray before;
};

} // namespace

qsizetype readInPieces(int fd, QByteArray &bytes, PiecesLooked &looked, qsizetype pieceCount)
{
    constexpr qsizetype pieceBytes = 8 * 1024 * 1024;
    const qsizetype size = bytes.size();
    // The buffer is in the system's ordinary pages unless the caller took
    // large ones (the start does): while the window runs, large pages held
    // its thread still for 15 to 40 ms as a typed name's read of a large
    // changed file faulted them in.
    const std::vector<qsizetype> starts =
        pieceStarts(size, pieceCount > 0 ? pieceCount : worthwhilePieces(size, pieceBytes));
    const auto readPiece = [fd, &bytes, &starts, size](qsizetype piece) {
        const qsizetype begin = starts[std::size_t(piece)];
        const qsizetype end = pieceEnd(starts, std::size_t(piece), size);
        PieceRead read;
        const qsizetype back = std::min(begin, LookBack);
        read.before.resize(back);
        if (::pread(fd, read.before.data(), std::size_t(back), begin - back) != back) {
            read.before.clear();
        }
        PieceLooker looker(read.before);
        qsizetype at = begin;
        while (at < end) {
            const qsizetype chunkEnd = std::min(end, at + ChunkBytes);
            givePages(bytes.data() + at, chunkEnd - at);
            const qsizetype got = readFrom(fd, bytes.data(), at, chunkEnd);
            looker.add(QByteArrayView(bytes.constData() + at, got - at));
            at = got;
            if (at < chunkEnd) {
                break;
            }
        }
        read.reached = at;
        read.look = looker.finish(end == size);
        return read;
    };
    const std::vector<PieceRead> reads = eachPiece(qsizetype(starts.size()), readPiece);
    // Only what lies unbroken from the start counts.
    for (std::size_t piece = 0; piece < reads.size(); ++piece) {
        if (reads[piece].reached < pieceEnd(starts, piece, size)) {
            return reads[piece].reached;
        }
    }
    looked.starts = starts;
    looked.looks.clear();
    // Each look holds only if the bytes before its piece are what it read
    // there for itself, before the piece ahead of it was read: someone may
    // have written the file meanwhile. Else the bytes as read are looked at
    // once more.
    bool held = true;
    for (std::size_t piece = 0; piece < reads.size(); ++piece) {
        const QByteArrayView before = reads[piece].before;
        const qsizetype begin = starts[piece];
        held = held && before.size() == std::min(begin, LookBack) &&
               before == QByteArrayView(bytes).sliced(begin - before.size(), before.size());
        looked.looks.push_back(reads[piece].look);
    }
    if (!held) {
        looked.looks = lookInMemory(bytes, starts);
    }
    return size;
}

void takeLargePages(QByteArray &bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr quintptr large = 2 * 1024 * 1024;
    const quintptr first = (quintptr(bytes.data()) + large - 1) & ~(large - 1);
    const quintptr end = (quintptr(bytes.data()) + quintptr(bytes.size())) & ~(large - 1);
    if (end > first) {
        (void)::madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
    }
#else
    Q_UNUSED(bytes);
#endif
}

TextEncoding judgeEncoding(QByteArrayView bytes, const PiecesLooked &looked)
{
    if (const std::optional<TextEncoding> utf16 = utf16Encoding(bytes)) {
        return *utf16;
    }
    return judge(bytes, looked.looks).encoding;
}

ParsedNames parseNamesFile(QByteArray bytes, const PiecesLooked &looked)
{
    if (const std::optional<TextEncoding> utf16 = utf16Encoding(bytes)) {
        return parseUtf16(bytes, *utf16);
    }
    if (isTooLargeToRead(bytes.size())) {
        return {};
    }
    return parseLooked(std::move(bytes), looked);
}

ParsedNames parseNamesFile(QByteArray bytes, qsizetype pieceCount)
{
    if (const std::optional<TextEncoding> utf16 = utf16Encoding(bytes)) {
        return parseUtf16(bytes, *utf16);
    }
    if (isTooLargeToRead(bytes.size())) {
        return {};
    }
    constexpr qsizetype pieceBytes = 1024 * 1024;
    PiecesLooked looked;
    looked.starts = pieceStarts(
        bytes.size(), pieceCount > 0 ? pieceCount : worthwhilePieces(bytes.size(), pieceBytes));
    looked.looks = lookInMemory(bytes, looked.starts);
    return parseLooked(std::move(bytes), looked);
}

ParsedNames parseNamesFile(QByteArrayView bytes, qsizetype pieceCount)
{
    return parseNamesFile(bytes.toByteArray(), pieceCount);
}

} // namespace names
