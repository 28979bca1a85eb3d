// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/ink.h"

#include <QPoint>

#include <algorithm>

namespace testsupport {

namespace {

// Reads a rendered text by asking the caller's isInk about single pixels. One half works by
// columns and rows: the first unbroken run of inked columns is measured against the height of the
// whole text. The other half joins touching pixels into pieces, and the place of the widest piece
// among the rest tells which side the word is on.
bool columnHasInk(const QImage &picture, int x, const IsInk &isInk)
{
    for (int y = 0; y < picture.height(); ++y) {
        if (isInk(picture.pixel(x, y))) {
            return true;
        }
    }
    return false;
}

int inkHeight(const QImage &picture, int from, int to, const IsInk &isInk)
{
    // Both start beyond the picture, so that without ink bottom stays above top and the height is
    // 0. Ink in rows 4 to 9 gives 6.
    int top = picture.height();
    int bottom = -1;
    for (int x = from; x <= to; ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (isInk(picture.pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom >= top ? bottom - top + 1 : 0;
}

} // namespace

bool startsWithABar(const QImage &picture, const IsInk &isInk)
{
    int start = 0;
    while (start < picture.width() && !columnHasInk(picture, start, isInk)) {
        ++start;
    }
    if (start == picture.width()) {
        return false;
    }
    // The stroke runs on to the column before the first empty one, so shapes that share or adjoin
    // columns are measured as one.
    int end = start;
    while (end + 1 < picture.width() && columnHasInk(picture, end + 1, isInk)) {
        ++end;
    }
    // Under a third of the text's height counts as a bar: with text 20 high, a stroke of 6 does
    // (18 < 20) and one of 7 does not (21).
    return inkHeight(picture, start, end, isInk) * 3 <
           inkHeight(picture, 0, picture.width() - 1, isInk);
}

bool hasInk(const QImage &picture, int top, int bottom, const IsInk &isInk)
{
    for (int y = std::max(0, top); y < std::min(bottom, picture.height()); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isInk(picture.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

QList<QRect> inkPieces(const QImage &picture, const IsInk &isInk)
{
    const int w = picture.width();
    const int h = picture.height();
    QList<bool> seen(qsizetype(w) * h, false);
    QList<QRect> pieces;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[qsizetype(y) * w + x] || !isInk(picture.pixel(x, y))) {
                continue;
            }
            QRect bounds(x, y, 1, 1);
            QList<QPoint> todo{{x, y}};
            seen[qsizetype(y) * w + x] = true;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                bounds |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx;
                        const int ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                            seen[qsizetype(ny) * w + nx] || !isInk(picture.pixel(nx, ny))) {
                            continue;
                        }
                        seen[qsizetype(ny) * w + nx] = true;
                        todo.append({nx, ny});
                    }
                }
            }
            pieces.append(bounds);
        }
    }
    return pieces;
}

int arabicWordSide(const QImage &picture, const IsInk &isInk)
{
    QList<QRect> pieces = inkPieces(picture, isInk);
    if (pieces.size() < 2) {
        return 0;
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const QRect &a, const QRect &b) { return a.width() > b.width(); });
    // The widest piece is taken out, so that the loop compares it with the others only.
    const QRect word = pieces.takeFirst();
    bool left = true;
    bool right = true;
    for (const QRect &letter : pieces) {
        // QRect's right() is the last column inside, so a word in columns 0 to 9 is left of a
        // letter that starts at 10. One shared column rules the side out.
        left = left && word.right() < letter.left();
        right = right && word.left() > letter.right();
    }
    return left ? -1 : (right ? 1 : 0);
}

} // namespace testsupport
