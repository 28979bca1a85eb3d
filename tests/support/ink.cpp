// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/ink.h"

#include <algorithm>

namespace testsupport {

namespace {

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
    int end = start;
    while (end + 1 < picture.width() && columnHasInk(picture, end + 1, isInk)) {
        ++end;
    }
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

} // namespace testsupport
