// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/codec_check.h"

#include <QTest>

using names::missingCodec;

// The names program refuses to start, with a clear message, when the toolkit
// cannot read its names files' code page, rather than show garbled names.
class TestCodecCheck : public QObject
{
    Q_OBJECT

private slots:
    void theNamesFilesCodePageIsThere();
    void aMissingCodePageIsToldByName();
};

void TestCodecCheck::theNamesFilesCodePageIsThere()
{
    QVERIFY(!missingCodec(names::NamesFileCodec).has_value());
}

void TestCodecCheck::aMissingCodePageIsToldByName()
{
    const auto missing = missingCodec("windows-9999");
    QVERIFY(missing.has_value());
    QCOMPARE(missing->shown,
             QStringLiteral("لا يمكن قراءة ملف الأسماء: لا يوجد في هذا النظام محوّل للترميز "
                            "windows-9999."));
    QVERIFY(missing->logged.startsWith("this Qt has no windows-9999 converter"));
}

QTEST_GUILESS_MAIN(TestCodecCheck)
#include "tst_codec_check.moc"
