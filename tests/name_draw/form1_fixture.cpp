/*
 * Builds a loaded Form1 over a folder of its own. The constructor writes names.txt, hands the form
 * its services and only then calls load(), so the file is in place by that time; fileBytes() reads
 * the same file back for comparison.
 */
#include "tests/name_draw/form1_fixture.h"

#include <QFile>
#include <QStringEncoder>

namespace testsupport {

QByteArray windows1256Lines(const QStringList &names)
{
    QStringEncoder encoder("windows-1256");
    QByteArray bytes;
    for (const QString &name : names) {
        bytes += encoder.encode(name);
        bytes += "\r\n";
    }
    return bytes;
}

MainWindowFixture::MainWindowFixture(const QByteArray &fileBytes, QList<double> randoms)
    : random(std::move(randoms))
{
    // A null array leaves the folder without names.txt, while an empty but non-null one creates a
    // file of zero bytes.
    if (!fileBytes.isNull()) {
        QFile file(namesFile());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(fileBytes);
        }
    }
    name_draw::Form1Services services;
    services.folder = dir.path();
    // The services point at this fixture's members, so these must stay alive as long as the form.
    services.random = &random;
    services.launcher = &launcher;
    services.messages = &messages;
    services.draws.seeds = &seeds;
    m_form = std::make_unique<name_draw::Form1>(services);
    m_form->Timer1->setEnabled(false);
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
