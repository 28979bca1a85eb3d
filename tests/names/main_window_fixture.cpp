#include "tests/names/main_window_fixture.h"

#include "tests/support/encoded_lines.h"

#include <QFile>

namespace testsupport {

QByteArray windows1256Lines(const QStringList &names)
{
    return encodedLines(names, "windows-1256");
}

MainWindowFixture::MainWindowFixture(const QByteArray &fileBytes, QList<double> randoms)
    : random(std::move(randoms))
{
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
    : random(std::move(randoms))
{
    setUp(namesFile());
    load();
}

void MainWindowFixture::load()
{
    names::Form1Services services;
    services.folder = dir.path();
    services.random = &random;
    services.launcher = &launcher;
    services.messages = &messages;
    services.draws.seeds = &seeds;
    m_form = std::make_unique<names::Form1>(services);
    m_form->Timer1.setEnabled(false);
    m_form->load();
}

QString MainWindowFixture::namesFile() const
{
    return dir.filePath(QStringLiteral("names.txt"));
}

QByteArray MainWindowFixture::fileBytes() const
{
    QFile file(namesFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
