// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/names/main_window_fixture.h"

#include "names/names_file/names_file.h"
#include "record/draw_record.h"
#include "tests/support/encoded_lines.h"

#include <QFile>

namespace testsupport {

// Builds the main window's services in a temporary folder and, for MainWindowFixture, a loaded
// window on top of them. Both fixture constructors put the names file in place before load(),
// because services() starts reading it.
QByteArray windows1256Lines(const QStringList &names)
{
    return encodedLines(names, "windows-1256");
}

QString withoutIsolate(QString shown)
{
    // Each end is checked on its own: U+2066 to U+2068 open an isolate and U+2069 closes it, so a
    // lone mark is removed too.
    if (!shown.isEmpty() && shown.front() >= QChar(0x2066) && shown.front() <= QChar(0x2068)) {
        shown.remove(0, 1);
    }
    if (shown.endsWith(QChar(0x2069))) {
        shown.chop(1);
    }
    return shown;
}

MainWindowParts::MainWindowParts(QList<double> randoms)
    : random(std::move(randoms)), recorder(record::drawRecordPath(dir.path()))
{
}

names::MainWindowServices MainWindowParts::services()
{
    // A second call destroys the load made by the first, so call it once per window.
    namesLoad.emplace(namesFile());
    // A witnessed window takes its seeds where its line's commitment comes from.
    record::DrawSeedSource &drawSeeds =
        witnessed ? static_cast<record::DrawSeedSource &>(*witnessed) : seeds;
    return {dir.path(), dir.path(), random,    launcher, messages, *sound,
            *namesLoad, drawSeeds,  recorder, witnessed, evening};
}

QString MainWindowParts::namesFile() const
{
    return names::namesFilePath(dir.path());
}

MainWindowFixture::MainWindowFixture(const QByteArray &fileBytes, QList<double> randoms)
    : MainWindowParts(std::move(randoms))
{
    // Null and empty differ: a null array leaves no file, while an empty one that is not null
    // makes a file of zero bytes.
    if (!fileBytes.isNull()) {
        QFile file(namesFile());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(fileBytes);
        }
    }
    load();
}

MainWindowFixture::MainWindowFixture(const std::function<void(const QString &)> &setUp,
                                     QList<double> randoms)
    : MainWindowParts(std::move(randoms))
{
    setUp(namesFile());
    load();
}

void MainWindowFixture::load()
{
    m_form = std::make_unique<names::MainWindow>(services());
    // Stopped before load() shows the window, so no blink comes between.
    m_form->blinkTimer.setEnabled(false);
    m_form->load();
}

QByteArray MainWindowFixture::fileBytes() const
{
    QFile file(namesFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
