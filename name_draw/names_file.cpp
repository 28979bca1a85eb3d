#include "name_draw/names_file.h"

#include "name_draw/text_encoding.h"

#include <QFile>
#include <QFileInfo>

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

} // namespace

QString namesFilePath(const QString &folder)
{
    return folder + QStringLiteral("/names.txt");
}

common::PackedTexts packEntries(QString text)
{
    // The line ends are squeezed out in place, so that the entries lie end to
    // end in the text itself: no second buffer and no string per entry.
    const qsizetype size = text.size();
    if (size == 0) {
        return {};
    }
    char16_t *chars = reinterpret_cast<char16_t *>(text.data());
    QList<qsizetype> ends;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c == u'\r' || c == u'\n') {
            ends.append(kept);
            if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') {
                ++i;
            }
        } else {
            chars[kept++] = c;
        }
    }
    // The last line without a line end.
    if (kept > (ends.isEmpty() ? 0 : ends.last())) {
        ends.append(kept);
    }
    text.truncate(kept);
    return {std::move(text), std::move(ends)};
}

QStringList splitEntries(QString text)
{
    return packEntries(std::move(text)).toStringList();
}

common::PackedTexts parsePackedNames(QByteArrayView bytes)
{
    return packEntries(decodeFileText(bytes));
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
