// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef BENCH_SUPPORT_NUMBERED_NAMES_H
#define BENCH_SUPPORT_NUMBERED_NAMES_H

#include "names/names_file/names_file.h"
#include "names/names_file/text_encoding.h"
#include "values/packed_texts.h"

#include <QByteArray>

namespace benchsupport {

// A long list of distinct Arabic names, as a big event's list reads, in a
// names file of CR LF lines in the encoding.
inline QByteArray numberedNamesFile(int count, names::TextEncoding encoding)
{
    QByteArray bytes;
    const auto name = names::encodeText(QStringLiteral("مشترك رقم "), encoding);
    bytes.reserve(qsizetype(count) * (name->size() + 10));
    for (int i = 0; i < count; ++i) {
        bytes += *name + QByteArray::number(i + 1) + "\r\n";
    }
    return bytes;
}

// The same names as the program holds them once it has read the file.
inline values::PackedTexts numberedNames(int count,
                                         names::TextEncoding encoding = names::TextEncoding::Utf8)
{
    return names::parseNamesFile(numberedNamesFile(count, encoding)).entries;
}

} // namespace benchsupport

#endif
