// Feeds any bytes to the check of a draw record, as both programs run it: it
// must never crash, must read every row it reports back by a line of the
// input, and must find a record that it wrote itself whole again.
#include "common/draw_record.h"
#include "common/draw_verify.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line of the input doubles as today's names file.
    common::PackedTexts names;
    for (const QByteArray &name : bytes.left(bytes.indexOf('\n')).split('|')) {
        names.append(QString::fromUtf8(name));
    }
    for (const char *program : {"names", "number"}) {
        const common::VerifyReport report =
            common::verifyDrawRecord(bytes, QString::fromLatin1(program), &names);
        if (report.lines.size() < 2 || report.failed < 0 || report.checked < 0) {
            std::abort();
        }
        common::verifyDrawRecord(bytes, QString::fromLatin1(program), nullptr);
    }

    const common::ParsedRecord record = common::parseDrawRecord(bytes);
    const qsizetype lines = bytes.count('\n') + 1;
    for (const common::RecordLine &row : record.rows) {
        if (row.line < 2 || row.line > lines) {
            std::abort();
        }
    }

    // Any text as a row's fields reads back exactly as written.
    QStringList fields;
    for (const QByteArray &field : bytes.split(',')) {
        fields.append(QString::fromUtf8(field));
    }
    const common::ParsedRecord again =
        common::parseDrawRecord(common::recordStart() + common::csvLine(fields));
    if (!again.headerOk || again.rows.size() != 1 || again.rows[0].fields != fields) {
        std::abort();
    }
    return 0;
}
