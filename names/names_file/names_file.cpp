#include "names/names_file/names_file.h"

#include "names/names_file/names_file_state.h"
#include "names/names_file/text_encoding.h"

#include <QFile>

#include <algorithm>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace names {
namespace {

// The list keeps 32-bit offsets into the file's bytes.
constexpr qint64 MostBytes = std::numeric_limits<quint32>::max();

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

// Reads the file from its start into the bytes, in pieces at once: the copy
// from the system's cache is most of a large file's read, and it is done by
// as many threads as are worth it. Returns how many bytes were read from the
// start before the end of the file or a fault.
qsizetype readAt(int fd, QByteArray &bytes)
{
    constexpr qsizetype pieceBytes = 8 * 1024 * 1024;
    const qsizetype size = bytes.size();
    // Large pages: a fresh buffer's pages are each a fault the first time
    // they are written.
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(bytes.data()) + page - 1) & ~(page - 1);
    const quintptr last = (quintptr(bytes.data()) + quintptr(size)) & ~(page - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
    }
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
    std::vector<std::future<qsizetype>> others;
    for (qsizetype piece = 1; piece < count; ++piece) {
        others.push_back(std::async(std::launch::async, readPiece, piece));
    }
    QList<qsizetype> reached{readPiece(0)};
    for (std::future<qsizetype> &other : others) {
        reached.append(other.get());
    }
    // Only what lies unbroken from the start counts.
    for (qsizetype piece = 0; piece < reached.size(); ++piece) {
        if (reached.at(piece) < std::min(size, (piece + 1) * each)) {
            return reached.at(piece);
        }
    }
    return size;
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
    const record::Descriptor file(fd);
    // Only a plain file is read: a device such as /dev/zero never ends, a pipe
    // may never deliver, and a folder holds no names. A file too large for
    // the list is not read at all.
    struct stat before = {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) ||
        before.st_size >= MostBytes) {
        loaded.unreadable = true;
        return loaded;
    }
    // Whatever could be read before a fault still counts.
    QByteArray bytes(qsizetype(before.st_size), Qt::Uninitialized);
    const qsizetype got = readAt(fd, bytes);
    bytes.truncate(got);
    const bool whole = got == before.st_size;
    loaded.unreadable = bytes.isEmpty() && !whole;

    ParsedNames parsed = parseNamesFile(std::move(bytes));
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
