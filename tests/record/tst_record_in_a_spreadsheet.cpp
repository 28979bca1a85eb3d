// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The record as a reader opens it in a real spreadsheet: LibreOffice Calc,
// headless, with the import settings that the README gives (UTF-8, comma).
// Names and a typed maximum that look like formulas come out as text, never
// as formulas, and an Arabic name reads back as it was drawn.
#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/record_append.h"
#include "values/values.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <csignal>
#include <unistd.h>

using namespace record;

namespace {

const QString ArabicName = QStringLiteral("فاطمة الزهراء");

// The winners of the names rows, in the record's order; a number row with a
// formula for its typed maximum follows them.
const QStringList Winners = {
    QStringLiteral("=1+1"),      QStringLiteral("=HYPERLINK(\"http://example.com\",\"x\")"),
    QStringLiteral("+SUM(1,2)"), QStringLiteral("@x"),
    QStringLiteral("-2+3"),      ArabicName,
};
const QString TypedMaximum = QStringLiteral("=2+5");

// LibreOffice's CSV import: comma (44), double quote (34), UTF-8 (76), from line 1.
const QString CsvImport = QStringLiteral("CSV:44,34,76,1");
constexpr int ConversionWaitMs = 120000;

const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

struct Cell
{
    QString valueType;
    QString text;
    QString formula;

    bool isEmpty() const { return valueType.isEmpty() && text.isEmpty() && formula.isEmpty(); }
};

struct Sheet
{
    QList<QList<Cell>> rows;
    QStringList formulas;
    QString error;
};

int repeatCount(const QXmlStreamReader &xml, const QString &name)
{
    const QStringView value = xml.attributes().value(TableNs, name);
    const int count = value.isEmpty() ? 1 : value.toInt();
    return count > 0 ? count : 1;
}

// One cell, from its start to its end: its value type, whether it holds a
// formula and the text it shows, paragraphs joined by LF.
Cell readCell(QXmlStreamReader &xml)
{
    Cell cell;
    const QXmlStreamAttributes attributes = xml.attributes();
    cell.valueType = attributes.value(OfficeNs, QStringLiteral("value-type")).toString();
    cell.formula = attributes.value(TableNs, QStringLiteral("formula")).toString();
    int paragraphs = 0;
    int inParagraph = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.namespaceUri() == TableNs && xml.name().endsWith(u"table-cell")) {
                break;
            }
            if (xml.namespaceUri() == TextNs && xml.name() == u"p") {
                --inParagraph;
            }
        } else if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (xml.namespaceUri() == OfficeNs && name == u"annotation") {
                xml.skipCurrentElement();
            } else if (xml.namespaceUri() == TextNs && name == u"p") {
                if (paragraphs++ > 0) {
                    cell.text += u'\n';
                }
                ++inParagraph;
            } else if (xml.namespaceUri() == TextNs && name == u"s") {
                const QStringView count = xml.attributes().value(TextNs, QStringLiteral("c"));
                cell.text += QString(count.isEmpty() ? 1 : count.toInt(), u' ');
            } else if (xml.namespaceUri() == TextNs && name == u"tab") {
                cell.text += u'\t';
            } else if (xml.namespaceUri() == TextNs && name == u"line-break") {
                cell.text += u'\n';
            }
        } else if (xml.isCharacters() && inParagraph > 0) {
            cell.text += xml.text();
        }
    }
    return cell;
}

// The first sheet of a flat OpenDocument spreadsheet, repeated rows and cells
// written out. Empty ones count only where something follows them, so the
// sheet's empty remainder is left out.
Sheet readSheet(const QString &path)
{
    Sheet sheet;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        sheet.error = QStringLiteral("cannot open ") + path;
        return sheet;
    }
    QXmlStreamReader xml(&file);
    bool inTable = false;
    bool tableDone = false;
    QList<Cell> row;
    int rowRepeat = 1;
    int emptyCells = 0;
    int emptyRows = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() &&
            xml.attributes().hasAttribute(TableNs, QStringLiteral("formula"))) {
            sheet.formulas.append(
                xml.attributes().value(TableNs, QStringLiteral("formula")).toString());
        }
        if (tableDone || xml.namespaceUri() != TableNs) {
            continue;
        }
        const QStringView name = xml.name();
        if (xml.isStartElement() && name == u"table") {
            inTable = true;
        } else if (xml.isEndElement() && name == u"table") {
            inTable = false;
            tableDone = true;
        } else if (!inTable) {
            continue;
        } else if (xml.isStartElement() && name == u"table-row") {
            row.clear();
            emptyCells = 0;
            rowRepeat = repeatCount(xml, QStringLiteral("number-rows-repeated"));
        } else if (xml.isStartElement() &&
                   (name == u"table-cell" || name == u"covered-table-cell")) {
            const int repeat = repeatCount(xml, QStringLiteral("number-columns-repeated"));
            const Cell cell = readCell(xml);
            if (cell.isEmpty()) {
                emptyCells += repeat;
                continue;
            }
            for (; emptyCells > 0; --emptyCells) {
                row.append(Cell{});
            }
            for (int i = 0; i < repeat; ++i) {
                row.append(cell);
            }
        } else if (xml.isEndElement() && name == u"table-row") {
            if (row.isEmpty()) {
                emptyRows += rowRepeat;
                continue;
            }
            for (; emptyRows > 0; --emptyRows) {
                sheet.rows.append(QList<Cell>{});
            }
            for (int i = 0; i < rowRepeat; ++i) {
                sheet.rows.append(row);
            }
        }
    }
    if (xml.hasError()) {
        sheet.error = xml.errorString();
    }
    return sheet;
}

} // namespace

class RecordInASpreadsheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noCellHoldsAFormula();
    void fieldsReadAsText_data();
    void fieldsReadAsText();

private:
    QTemporaryDir m_dir;
    Sheet m_sheet;
    QStringList m_header;
};

void RecordInASpreadsheet::initTestCase()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QVERIFY2(!soffice.isEmpty(),
             "LibreOffice Calc (soffice) is not on PATH: the package libreoffice-calc-nogui");
    QVERIFY(m_dir.isValid());

    const QString recordPath = drawRecordPath(m_dir.path());
    SystemSeedSource seeds;
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < Winners.size(); ++i) {
        const DrawSeed seed = seeds.nextSeed();
        DrawRow row = namesRow(now, seed, decidingValue(seed.bytes), Winners.size(), i, Winners[i]);
        row.listSha256 = QString(64, u'a');
        QVERIFY(appendDrawRow(recordPath, row));
    }
    const DrawSeed seed = seeds.nextSeed();
    const quint64 k = decidingValue(seed.bytes);
    const QString number = values::numberText(numberFromDecidingValue(7, k)).trimmed();
    QVERIFY(appendDrawRow(recordPath, numberRow(now, seed, k, TypedMaximum, 7, number)));

    // A profile of the test's own, so that no other LibreOffice is disturbed
    // and nothing of a user's settings changes the import.
    const QString profile = m_dir.filePath(QStringLiteral("profile"));
    const QString out = m_dir.filePath(QStringLiteral("out"));
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    office.setProcessEnvironment(environment);
    office.setProcessChannelMode(QProcess::MergedChannels);
    // A group of its own: soffice hands the work to a child, and a conversion
    // that hangs is ended with all of it.
    office.setChildProcessModifier([] { ::setpgid(0, 0); });
    QElapsedTimer timer;
    timer.start();
    office.start(
        soffice,
        {QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
         QStringLiteral("--infilter=") + CsvImport, QStringLiteral("--convert-to"),
         QStringLiteral("fods"), QStringLiteral("--outdir"), out, recordPath});
    QVERIFY2(office.waitForStarted(), qPrintable(office.errorString()));
    if (!office.waitForFinished(ConversionWaitMs)) {
        ::kill(-pid_t(office.processId()), SIGKILL);
        office.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("LibreOffice took longer than %1 s: %2")
                             .arg(ConversionWaitMs / 1000)
                             .arg(QString::fromLocal8Bit(office.readAll()))));
    }
    const QString said = QString::fromLocal8Bit(office.readAll());
    qInfo("LibreOffice converted the record in %lld ms", static_cast<long long>(timer.elapsed()));
    QVERIFY2(office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0,
             qPrintable(said));

    const QString converted = out + QStringLiteral("/draws.fods");
    QVERIFY2(QFile::exists(converted), qPrintable(said));
    m_sheet = readSheet(converted);
    QVERIFY2(m_sheet.error.isEmpty(), qPrintable(m_sheet.error));
    QCOMPARE(m_sheet.rows.size(), Winners.size() + 2);
    for (const Cell &cell : m_sheet.rows.first()) {
        m_header.append(cell.text);
    }
    QCOMPARE(m_header.join(u','), QLatin1String(DrawRecordHeader));
}

void RecordInASpreadsheet::noCellHoldsAFormula()
{
    QVERIFY2(m_sheet.formulas.isEmpty(), qPrintable(m_sheet.formulas.join(QStringLiteral(" | "))));
}

void RecordInASpreadsheet::fieldsReadAsText_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("exactly");

    for (qsizetype i = 0; i < Winners.size(); ++i) {
        const bool arabic = Winners[i] == ArabicName;
        QTest::addRow("%s", qPrintable(arabic ? QStringLiteral("Arabic name") : Winners[i]))
            << int(i + 1) << QStringLiteral("result") << Winners[i] << arabic;
    }
    QTest::addRow("maximum %s", qPrintable(TypedMaximum))
        << int(Winners.size() + 1) << QStringLiteral("maximum_text") << TypedMaximum << false;
}

// Text, reading as the field did: either as it was written, with the one
// apostrophe in front, or without it where the spreadsheet takes it for the
// mark of a text. An Arabic name has no apostrophe and comes back exactly.
void RecordInASpreadsheet::fieldsReadAsText()
{
    QFETCH(int, line);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QFETCH(bool, exactly);

    const qsizetype at = m_header.indexOf(column);
    QVERIFY(at >= 0);
    QVERIFY(line < m_sheet.rows.size());
    const QList<Cell> &row = m_sheet.rows.at(line);
    QVERIFY(at < row.size());
    const Cell &cell = row.at(at);

    QVERIFY2(cell.formula.isEmpty(), qPrintable(cell.formula));
    QVERIFY2(cell.valueType == u"string" || (cell.valueType.isEmpty() && !cell.text.isEmpty()),
             qPrintable(cell.valueType));
    qInfo("%s shows %s", qPrintable(column), qPrintable(cell.text));
    if (exactly) {
        QCOMPARE(cell.text, expected);
    } else {
        QVERIFY2(cell.text == expected || cell.text == QStringLiteral("'") + expected,
                 qPrintable(cell.text));
    }
}

QTEST_GUILESS_MAIN(RecordInASpreadsheet)
#include "tst_record_in_a_spreadsheet.moc"
