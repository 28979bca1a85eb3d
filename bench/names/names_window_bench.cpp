// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "bench/names/names_window_bench.h"

#include "app/application.h"
#include "names/names_file/names_file.h"
#include "toolkit/program_end.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <unistd.h>

namespace benchsupport {

// Builds the main window over a temporary folder holding the given names, then times how long the
// window's thread is blocked while a name is typed into it. The constructor writes the file,
// creates the services the window refers to and loads the window; callers check isValid, then call
// openEntry before longestStall. The waiting and the timing both run event loops on the window's
// own thread, so its pending work goes on meanwhile.
NamesWindowBench::NamesWindowBench(QApplication &application, const QByteArray &namesFile,
                                   values::RandomSource &random,
                                   record::WitnessedSeedSource *witnessed, Evening evening)
{
    app::setUpApplication(application, QStringLiteral("names"));
    toolkit::setEndSequence([](int) {});
    QFile names(this->namesFile());
    // On the disk before the window opens, as a names file of an evening is:
    // else the first name typed would wait for all of it to be written back.
    m_valid = m_folder.isValid() && names.open(QIODevice::WriteOnly) &&
              names.write(namesFile) == namesFile.size() && names.flush() &&
              fdatasync(names.handle()) == 0;
    names.close();
    QFile::copy(QCoreApplication::applicationDirPath() + "/../program/choose.wav",
                m_folder.filePath("choose.wav"));
    m_recorder.emplace(record::drawRecordPath(m_folder.path()));
    m_load.emplace(this->namesFile());
    if (evening == Evening::Yes) {
        m_evening.emplace(m_recorder->path());
    }
    // The two sources are different types, so the cast gives both arms of the conditional the
    // common base that the reference binds to.
    record::DrawSeedSource &seeds =
        witnessed ? static_cast<record::DrawSeedSource &>(*witnessed) : m_seeds;
    m_form.emplace(names::MainWindowServices{m_folder.path(), m_folder.path(), random, m_launcher,
                                             m_messages, m_sound, *m_load, seeds, *m_recorder,
                                             witnessed, m_evening ? &*m_evening : nullptr});
    m_form->load();
}

names::MainWindow &NamesWindowBench::openEntry()
{
    m_form->entryToggle.click();
    waitMs(3000);
    return *m_form;
}

QString NamesWindowBench::namesFile() const
{
    return names::namesFilePath(m_folder.path());
}

double longestStall(names::MainWindow &form, const QString &path, const QString &name)
{
    const qint64 before = QFile(path).size();
    QElapsedTimer clock;
    // Negative until the first look, which only sets the starting point: looks at 1, 2 and 40 ms
    // give a longest gap of 38 ms.
    qint64 last = -1;
    qint64 longest = 0;
    QEventLoop loop;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    // The timer fires on the window's thread, so whatever blocks that thread delays the next look
    // and widens the gap.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) {
            longest = std::max(longest, now - last);
        }
        last = now;
        if (QFile(path).size() > before || now > 10'000'000'000) {
            loop.quit();
        }
    });
    form.entryBox.setText(name);
    // Enter comes 20 ms after the loop starts, so that looks are already being taken when its
    // handling begins.
    QTimer::singleShot(20, [&form] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(form.entryBox.lineEdit(), &press);
    });
    clock.start();
    watch.start();
    loop.exec();
    if (QFile(path).size() == before) {
        return -1;
    }
    // A few more looks, in case the window stands still after the write.
    benchsupport::waitMs(50);
    // The watch kept running through that wait, so a later stall counts too; nanoseconds become
    // milliseconds.
    return double(longest) / 1e6;
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace benchsupport
