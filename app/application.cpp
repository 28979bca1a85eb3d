#include "app/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

namespace app {

void setUpApplication(QApplication &app, const QString &name)
{
    // The name only, no display name: the toolkit appends a display name to
    // every window's caption, and the captions must read exactly as given.
    // The default title of a message box falls back to this name.
    QApplication::setApplicationName(name);
    // Message boxes and anything the toolkit lays out itself read right to left.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        app.setStyle(style);
    }
    // The toolkit's own words (the OK of a message box) in Arabic too.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ar"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString runningProgramFolder()
{
#ifdef Q_OS_LINUX
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).path();
#else
    // Elsewhere not told before the toolkit starts; the callers then wait for it.
    return {};
#endif
}

} // namespace app
