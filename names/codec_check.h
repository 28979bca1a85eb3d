// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_CODEC_CHECK_H
#define NAMES_CODEC_CHECK_H

#include <QString>

#include <optional>

namespace names {

// The code page of names files as older Windows systems save them.
inline constexpr char NamesFileCodec[] = "windows-1256";

// What the operator is told when the toolkit cannot convert the code page (a
// Qt built without ICU has no such converter): one text for the message box,
// one line for standard error. Nothing when it can.
struct MissingCodec
{
    QString shown;
    QString logged;
};

std::optional<MissingCodec> missingCodec(const char *codec);

} // namespace names

#endif
