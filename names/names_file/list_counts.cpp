// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/list_counts.h"

#include <QByteArray>
#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace names {

namespace {

// The character that begins at `at`, decoded from its UTF-8; U+FFFD where the
// bytes are no character.
char32_t characterAt(QByteArrayView bytes, qsizetype at, qsizetype *length)
{
    const auto lead = uchar(bytes[at]);
    const qsizetype size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    *length = std::min(size, bytes.size() - at);
    if (size == 1) {
        return lead;
    }
    char32_t c = lead & (0x7F >> size);
    for (qsizetype i = 1; i < size; ++i) {
        if (at + i >= bytes.size() || (uchar(bytes[at + i]) & 0xC0) != 0x80) {
            *length = i;
            return 0xFFFD;
        }
        c = (c << 6) | (uchar(bytes[at + i]) & 0x3F);
    }
    return c;
}

bool isBlank(char32_t c)
{
    return QChar::isSpace(c);
}

// A name's bytes without the blanks at its ends.
QByteArrayView withoutBlankEnds(QByteArrayView name)
{
    qsizetype start = 0;
    qsizetype length = 0;
    while (start < name.size() && isBlank(characterAt(name, start, &length))) {
        start += length;
    }
    qsizetype end = name.size();
    while (end > start) {
        // The last character begins at the last byte that does not go on one.
        qsizetype begin = end - 1;
        while (begin > start && end - begin < 4 && (uchar(name[begin]) & 0xC0) == 0x80) {
            --begin;
        }
        if (!isBlank(characterAt(name, begin, &length)) || begin + length != end) {
            break;
        }
        end = begin;
    }
    return name.sliced(start, end - start);
}

// Hands over each name of the list, as UTF-8, in list order.
// A name longer than this is not compared with the others: no list holds two
// such names as entries of people, and copying one that the file's pieces cut
// would cost its size again in memory.
constexpr qsizetype LongestCompared = qsizetype(1) << 20;

// Each name in turn, or nothing for a name too long to be compared.
void forEachName(const values::PackedTexts &names,
                 const std::function<void(std::optional<QByteArrayView>)> &take)
{
    // The names come one after another, each followed by a LF, in pieces
    // that end anywhere: only a name cut by a piece's end is copied.
    QByteArray cut;
    bool tooLong = false;
    names.forEachUtf8(0, names.count(), [&](QByteArrayView piece) {
        const char *const bytes = piece.data();
        qsizetype from = 0;
        while (from < piece.size()) {
            const auto *lf = static_cast<const char *>(
                std::memchr(bytes + from, '\n', std::size_t(piece.size() - from)));
            if (lf == nullptr) {
                if (!tooLong && cut.size() + (piece.size() - from) > LongestCompared) {
                    tooLong = true;
                    cut = QByteArray();
                }
                if (!tooLong) {
                    cut.append(piece.sliced(from));
                }
                return;
            }
            const QByteArrayView name(bytes + from, lf - (bytes + from));
            if (tooLong || cut.size() + name.size() > LongestCompared) {
                take(std::nullopt);
                tooLong = false;
                cut = QByteArray();
            } else if (cut.isEmpty()) {
                take(name);
            } else {
                cut.append(name);
                take(QByteArrayView(cut));
                cut.resize(0);
            }
            from = lf - bytes + 1;
        }
    });
}

} // namespace

ListCounts countEmptyAndRepeated(const values::PackedTexts &names, int most)
{
    ListCounts counts;
    // First each name's hash; only a name whose hash comes twice is looked at
    // again, and only its first entry is read again to be compared with it.
    std::vector<size_t> hashes;
    hashes.reserve(std::size_t(names.count()));
    forEachName(names, [&](std::optional<QByteArrayView> name) {
        if (!name) {
            return;
        }
        const QByteArrayView kept = withoutBlankEnds(*name);
        if (kept.isEmpty()) {
            ++counts.emptyEntries;
        } else {
            hashes.push_back(qHash(kept));
        }
    });
    std::sort(hashes.begin(), hashes.end());
    std::vector<size_t> twice;
    for (auto at = hashes.cbegin(); at != hashes.cend();) {
        const auto next = std::upper_bound(at, hashes.cend(), *at);
        if (next - at > 1) {
            twice.push_back(*at);
        }
        at = next;
    }
    hashes = {};
    if (twice.empty()) {
        return counts;
    }
    // For each hash that comes twice: the place of its first name, and
    // whether that name has been counted as repeated.
    std::vector<qsizetype> first(twice.size(), -1);
    std::vector<bool> counted(twice.size(), false);
    qsizetype index = -1;
    forEachName(names, [&](std::optional<QByteArrayView> name) {
        ++index;
        if (!name) {
            return;
        }
        const QByteArrayView kept = withoutBlankEnds(*name);
        if (kept.isEmpty()) {
            return;
        }
        const size_t hash = qHash(kept);
        const auto at = std::lower_bound(twice.cbegin(), twice.cend(), hash);
        if (at == twice.cend() || *at != hash) {
            return;
        }
        const auto slot = std::size_t(at - twice.cbegin());
        if (first[slot] < 0) {
            first[slot] = index;
            return;
        }
        if (counted[slot]) {
            return;
        }
        // Another name of the same hash is no repeat of that one (nor is it
        // counted for a repeat of its own: two names of one hash in a list of
        // ten million come once in hundreds of thousands of lists).
        const QByteArray earlier = names.at(first[slot]).toUtf8();
        if (withoutBlankEnds(earlier) != kept) {
            return;
        }
        counted[slot] = true;
        ++counts.repeatedNames;
        if (counts.someRepeated.size() < most) {
            counts.someRepeated.append(QString::fromUtf8(kept));
        }
    });
    return counts;
}

} // namespace names
