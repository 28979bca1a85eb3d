// Feeds any bytes to the check of a draw record, as both programs run it: it
// must never crash, must read every row it reports back by a line of the
// input, and must find a record that it wrote itself whole again.
#include "record/draw_record.h"
#include "record/draw_verify.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line of the input doubles as today's names file.
    values::PackedTexts names;
    for (const QByteArray &name : bytes.left(bytes.indexOf('\n')).split('|')) {
        names.append(QString::fromUtf8(name));
    }
    for (const char *program : {"names", "number"}) {
        const record::VerifyReport report =
            record::verifyDrawRecord(bytes, QString::fromLatin1(program), &names);
        if (report.lines.size() < 2 || report.failed < 0 || report.checked < 0) {
            std::abort();
        }
        record::verifyDrawRecord(bytes, QString::fromLatin1(program), nullptr);
    }

    const record::ParsedRecord record = record::parseDrawRecord(bytes);
    const qsizetype lines = bytes.count('\n') + 1;
    for (const record::RecordLine &row : record.rows) {
        if (row.line < 2 || row.line > lines) {
            std::abort();
        }
    }

    // Any text as a row's fields reads back exactly as written.
    QStringList fields;
    for (const QByteArray &field : bytes.split(',')) {
        fields.append(QString::fromUtf8(field));
    }
    const record::ParsedRecord again =
        record::parseDrawRecord(record::recordStart() + record::csvLine(fields));
    if (!again.headerOk || again.rows.size() != 1 || again.rows[0].fields != fields) {
        std::abort();
    }
    return 0;
}
