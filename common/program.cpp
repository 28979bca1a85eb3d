#include "common/program.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace common {

namespace {

struct ProgramEnd
{
    bool ending = false;
    std::function<void()> hook;
    std::function<void()> atEnd;
};

ProgramEnd &programEnd()
{
    static ProgramEnd state;
    return state;
}

} // namespace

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

void doEvents()
{
    if (programEnd().ending) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void endProgram()
{
    ProgramEnd &state = programEnd();
    const bool first = !state.ending;
    state.ending = true;
    if (first && state.atEnd) {
        const std::function<void()> task = std::move(state.atEnd);
        state.atEnd = {};
        task();
    }
    if (state.hook) {
        state.hook();
        return;
    }
    // Leave without unwinding: handlers further up the stack (a noise loop,
    // an event pump) must not run on, and no window is torn down half-way.
    std::fflush(nullptr);
    std::_Exit(0);
}

bool isProgramEnding()
{
    return programEnd().ending;
}

void setProgramEndHook(std::function<void()> hook)
{
    ProgramEnd &state = programEnd();
    state.hook = std::move(hook);
    state.ending = false;
}

void setAtProgramEnd(std::function<void()> task)
{
    programEnd().atEnd = std::move(task);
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

} // namespace common
