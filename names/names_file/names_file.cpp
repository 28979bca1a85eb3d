#include "names/names_file/names_file.h"

#include "names/names_file/names_file_state.h"
#include "names/names_file/text_encoding.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace names {
namespace {

// The line ends of a text that starts at the start of a line, squeezed out in
// place so that the entries lie end to end: no second buffer and no string
// per entry.
struct Squeezed
{
    qsizetype kept = 0;    // the characters left at the front
    QList<qsizetype> ends; // where each entry ends among them
};

Squeezed squeezeEntries(char16_t *chars, qsizetype size)
{
    Squeezed squeezed;
    qsizetype &kept = squeezed.kept;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c == u'\r' || c == u'\n') {
            squeezed.ends.append(kept);
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') {
                ++i;
            }
        } else {
            chars[kept++] = c;
        }
    }
    // The last line without a line end.
    if (kept > (squeezed.ends.isEmpty() ? 0 : squeezed.ends.last())) {
        squeezed.ends.append(kept);
    }
    return squeezed;
}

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

// A million names read in one piece keep the start waiting; a piece takes a
// few milliseconds per mebibyte, far more than starting a thread for it.
qsizetype worthwhilePieces(qsizetype size)
{
    constexpr qsizetype pieceBytes = 1024 * 1024;
    const qsizetype threads = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<qsizetype>(size / pieceBytes, 1, threads);
}

} // namespace

QString namesFilePath(const QString &folder)
{
    return folder + QStringLiteral("/names.txt");
}

values::PackedTexts packEntries(QString text)
{
    if (text.isEmpty()) {
        return {};
    }
    const Squeezed squeezed =
        squeezeEntries(reinterpret_cast<char16_t *>(text.data()), text.size());
    text.truncate(squeezed.kept);
    return {std::move(text), squeezed.ends};
}

namespace {

// The entries of the bytes read in the encoding; with `high`, the bytes are
// counted for the damaged-UTF-8 rule as well, in the same pass.
values::PackedTexts parseAs(QByteArrayView bytes, TextEncoding encoding, qsizetype pieceCount,
                            HighBytes *high)
{
    // In UTF-16 a LF byte may be half of any character: read in one piece.
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    if (utf16 || pieceCount <= 0) {
        pieceCount = utf16 ? 1 : worthwhilePieces(bytes.size());
    }
    const QList<QByteArrayView> pieces = piecesAtLineEnds(bytes, pieceCount);

    // Each piece is decoded into room of its own in one buffer and its line
    // ends squeezed out there, all pieces at once; then they are moved
    // together in file order.
    std::vector<QStringDecoder> decoders;
    QList<qsizetype> starts;
    qsizetype room = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        decoders.push_back(pieceDecoder(encoding, i == 0));
        starts.append(room);
        room += decoders.back().requiredSpace(pieces.at(i).size());
    }
    QString text(room, Qt::Uninitialized);
    char16_t *const chars = reinterpret_cast<char16_t *>(text.data());
    std::vector<HighBytes> counts(std::size_t(pieces.size()));
    const auto decodePiece = [&](qsizetype i) {
        QChar *const begin = reinterpret_cast<QChar *>(chars + starts.at(i));
        QChar *const end = decoders.at(std::size_t(i)).appendToBuffer(begin, pieces.at(i));
        if (high) {
            counts.at(std::size_t(i)) = countHighBytes(pieces.at(i));
        }
        return squeezeEntries(chars + starts.at(i), end - begin);
    };
    std::vector<std::future<Squeezed>> others;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        others.push_back(std::async(std::launch::async, decodePiece, i));
    }
    std::vector<Squeezed> squeezed{decodePiece(0)};
    for (std::future<Squeezed> &piece : others) {
        squeezed.push_back(piece.get());
    }

    qsizetype entries = 0;
    for (const Squeezed &piece : squeezed) {
        entries += piece.ends.size();
    }
    QList<qsizetype> ends;
    ends.reserve(entries);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Squeezed &piece = squeezed.at(std::size_t(i));
        if (starts.at(i) != kept) {
            std::memmove(chars + kept, chars + starts.at(i),
                         std::size_t(piece.kept) * sizeof(char16_t));
        }
        for (const qsizetype end : piece.ends) {
            ends.append(kept + end);
        }
        kept += piece.kept;
    }
    text.truncate(kept);
    for (const HighBytes &count : counts) {
        if (high != nullptr) {
            *high += count;
        }
    }
    return {std::move(text), std::move(ends)};
}

} // namespace

ParsedNames parseNamesFile(QByteArrayView bytes, qsizetype pieceCount)
{
    if (const std::optional<TextEncoding> plain = plainEncoding(bytes)) {
        return {parseAs(bytes, *plain, pieceCount, nullptr), *plain, needsLineEnd(bytes, *plain)};
    }
    // Not valid UTF-8: most likely Windows-1256, so it is read so at once,
    // and its bytes counted on the way; only a file that may be UTF-8 with
    // damaged bytes is looked at again.
    HighBytes high;
    values::PackedTexts entries = parseAs(bytes, TextEncoding::Windows1256, pieceCount, &high);
    TextEncoding encoding = TextEncoding::Windows1256;
    if (mayBeDamagedUtf8(high) && isDamagedUtf8(bytes)) {
        encoding = TextEncoding::Utf8;
        entries = parseAs(bytes, encoding, pieceCount, nullptr);
    }
    return {std::move(entries), encoding, needsLineEnd(bytes, encoding)};
}

values::PackedTexts parsePackedNames(QByteArrayView bytes, qsizetype pieceCount)
{
    return parseNamesFile(bytes, pieceCount).entries;
}

QStringList parseNames(QByteArrayView bytes)
{
    return parsePackedNames(bytes).toStringList();
}

LoadedNames loadNamesFile(const QString &path)
{
    LoadedNames loaded;
    // Not blocking, so that a pipe without a writer cannot hold the start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        loaded.unreadable = errno != ENOENT;
        return loaded;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        loaded.unreadable = true;
        return loaded;
    }
    // Only a plain file is read: a device such as /dev/zero never ends, a pipe
    // may never deliver, and a folder holds no names.
    struct stat before = {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        loaded.unreadable = true;
        return loaded;
    }
    // Whatever could be read before a fault still counts.
    const QByteArray bytes = file.readAll();
    const bool whole = file.error() == QFileDevice::NoError && bytes.size() == before.st_size;
    loaded.unreadable = bytes.isEmpty() && !whole;
    file.close();

    ParsedNames parsed = parseNamesFile(bytes);
    loaded.entries = std::move(parsed.entries);
    if (whole) {
        loaded.state = stateOf(before, parsed.encoding, parsed.needsLineEnd);
    }
    return loaded;
}

values::PackedTexts loadPackedNames(const QString &path)
{
    return loadNamesFile(path).entries;
}

QStringList loadNames(const QString &path)
{
    return loadPackedNames(path).toStringList();
}

QStringList namesInText(const QString &text)
{
    QStringList names = packEntries(text).toStringList();
    names.removeAll(QString());
    return names;
}

} // namespace names
