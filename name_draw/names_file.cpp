#include "name_draw/names_file.h"

#include "name_draw/text_encoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace name_draw {
namespace {

constexpr char utf8Bom[] = "\xEF\xBB\xBF";

// What an append needs to know of the file before it writes.
struct FileEnd
{
    bool readable = true;
    TextEncoding encoding = TextEncoding::Windows1256;
    bool needsLineEnd = false; // the last line has no line end yet
    bool device = false;       // not a plain file: a device, say
};

// Appending must stay quick when the file holds a million names, so the
// encoding is judged from a bounded look instead of the whole file: the first
// and the last 64 KiB. An editor that saved the file as UTF-8 leaves UTF-8 in
// both; a file of ours leaves Windows-1256, which is almost never valid UTF-8
// once it holds Arabic letters. The one file judged otherwise than at start is
// pure ASCII in both looks with UTF-8 only in between: a name beyond ASCII then
// goes in as Windows-1256, and from the next start on the whole file reads as
// Windows-1256. The missing line end needs only the last byte.
constexpr qsizetype lookBytes = 64 * 1024;

FileEnd lookAtEnd(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        // Missing: the append creates it. A folder: the append fails.
        return {};
    }
    if (!info.isFile()) {
        // The write itself shows whether a device takes it.
        return {.device = true};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {.readable = false};
    }
    const qint64 size = file.size();
    if (size == 0) {
        return {};
    }

    const bool whole = size <= 2 * lookBytes;
    const QByteArray head = file.read(whole ? size : lookBytes);
    if (head.isEmpty()) {
        return {.readable = false};
    }
    FileEnd end;
    if (whole) {
        end.encoding = encodingOf(lookForUtf8(head));
        end.needsLineEnd = head != utf8Bom && !head.endsWith('\r') && !head.endsWith('\n');
        return end;
    }

    QByteArray tail;
    if (file.seek(size - lookBytes)) {
        tail = file.read(lookBytes);
    }
    if (tail.isEmpty()) {
        return {.readable = false};
    }
    const Utf8Look headLook = lookForUtf8(withoutCutAtEnd(head));
    const Utf8Look tailLook = lookForUtf8(withoutCutAtStart(tail));
    end.encoding =
        encodingOf({headLook.valid && tailLook.valid, headLook.nonAscii || tailLook.nonAscii});
    end.needsLineEnd = !tail.endsWith('\r') && !tail.endsWith('\n');
    return end;
}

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

common::PackedTexts packEntries(QString text)
{
    if (text.isEmpty()) {
        return {};
    }
    const Squeezed squeezed =
        squeezeEntries(reinterpret_cast<char16_t *>(text.data()), text.size());
    text.truncate(squeezed.kept);
    return {std::move(text), squeezed.ends};
}

common::PackedTexts parsePackedNames(QByteArrayView bytes, qsizetype pieceCount)
{
    const TextEncoding encoding = fileTextEncoding(bytes);
    const QList<QByteArrayView> pieces =
        piecesAtLineEnds(bytes, pieceCount > 0 ? pieceCount : worthwhilePieces(bytes.size()));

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
    const auto decodePiece = [&](qsizetype i) {
        QChar *const begin = reinterpret_cast<QChar *>(chars + starts.at(i));
        QChar *const end = decoders.at(std::size_t(i)).appendToBuffer(begin, pieces.at(i));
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
    return {std::move(text), std::move(ends)};
}

QStringList parseNames(QByteArrayView bytes)
{
    return parsePackedNames(bytes).toStringList();
}

common::PackedTexts loadPackedNames(const QString &path)
{
    // Only a plain file is read: a device such as /dev/zero never ends, and a
    // folder holds no names.
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Whatever could be read before a fault still counts.
    const QByteArray bytes = file.readAll();
    file.close();
    return parsePackedNames(bytes);
}

QStringList loadNames(const QString &path)
{
    return loadPackedNames(path).toStringList();
}

AppendResult appendName(const QString &path, const QString &name)
{
    const FileEnd end = lookAtEnd(path);
    if (!end.readable) {
        return AppendResult::WriteFailed;
    }
    const std::optional<QByteArray> encoded = encodeText(name, end.encoding);
    if (!encoded) {
        return AppendResult::CannotEncode;
    }

    QByteArray bytes;
    bytes.reserve(encoded->size() + 4);
    if (end.needsLineEnd) {
        // Otherwise the name would join the last line and the two would be
        // read as one entry at the next start.
        bytes += "\r\n";
    }
    bytes += *encoded;
    bytes += "\r\n";

    // Unbuffered, so that a full disk shows in the write itself. A device has
    // no end to append at.
    QFile file(path);
    const auto mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                      (end.device ? QIODevice::NotOpen : QIODevice::Append);
    if (!file.open(mode)) {
        return AppendResult::WriteFailed;
    }
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        return AppendResult::WriteFailed;
    }
    return AppendResult::Saved;
}

} // namespace name_draw
