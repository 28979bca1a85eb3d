// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/codec_check.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace names {

// Tests a named encoding by making both a Qt decoder and a Qt encoder for it, so a codec that
// works in one direction only counts as missing; the name goes into both the operator's text and
// the log line.
std::optional<MissingCodec> missingCodec(const char *codec)
{
    if (QStringDecoder(codec).isValid() && QStringEncoder(codec).isValid()) {
        return std::nullopt;
    }
    const QString name = QString::fromLatin1(codec);
    return MissingCodec{
        QStringLiteral("لا يمكن قراءة ملف الأسماء: لا يوجد في هذا النظام محوّل للترميز %1.")
            .arg(name),
        QStringLiteral("this Qt has no %1 converter (it was built without ICU), so names.txt "
                       "cannot be read; the program does not start")
            .arg(name)};
}

} // namespace names
