#include "bench/names/names_window_bench.h"

#include "app/application.h"
#include "names/names_file/names_file.h"
#include "toolkit/program_end.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace benchsupport {

NamesWindowBench::NamesWindowBench(QApplication &application, const QByteArray &namesFile,
                                   values::RandomSource &random)
{
    app::setUpApplication(application, QStringLiteral("names"));
    toolkit::setEndSequence([](int) {});
    QFile names(this->namesFile());
    m_valid = m_folder.isValid() && names.open(QIODevice::WriteOnly) &&
              names.write(namesFile) == namesFile.size();
    names.close();
    QFile::copy(QCoreApplication::applicationDirPath() + "/../program/choose.wav",
                m_folder.filePath("choose.wav"));
    m_recorder.emplace(record::drawRecordPath(m_folder.path()));
    m_load.emplace(this->namesFile());
    m_form.emplace(names::MainWindowServices{m_folder.path(), random, m_launcher, m_messages,
                                             m_sound, *m_load, m_seeds, *m_recorder, nullptr});
    m_form->load();
}

QString NamesWindowBench::namesFile() const
{
    return names::namesFilePath(m_folder.path());
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace benchsupport
