// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/application.h"

#include "app/start_checks.h"
#include "toolkit/message_box.h"
#include "toolkit/program_end.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace app {
namespace {

constexpr int PictureWorkersDelayMs = 1000;
constexpr int PictureWorkers = 4;

// The toolkit converts and scales pictures the size of the screen on a pool of
// threads that it grows as they come and lets go of when idle. A few are
// started at once and kept, and no more made, so that the program's threads
// stay the same over an evening of draws; a picture of the screen takes a few
// milliseconds on them.
void keepPictureWorkers()
{
    QThreadPool *const pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int count = std::min(pool->maxThreadCount(), PictureWorkers);
    pool->setMaxThreadCount(count);
    // Each waits for all the others to have begun: only then has the pool
    // started a thread for every one.
    const auto begun = std::make_shared<std::latch>(count);
    for (int i = 0; i < count; ++i) {
        pool->start([begun] { begun->arrive_and_wait(); });
    }
}

// The toolkit joins the session's message bus, for screen readers, while the
// first window is made, and the window waits for it; where the session names
// no bus, the bus library first tries to start one, which takes milliseconds.
// Begun at once on a thread of its own, the join runs beside the window's
// making, and the toolkit finds it done or under way.
void joinSessionBusAside()
{
    std::thread([] { QDBusConnection::sessionBus(); }).detach();
}

// The system's crypto library is loaded with the first hash; loaded here, a
// second after the start and off the window's thread, the first draw does not
// wait for it. Every draw is recorded with hashes of its seed and its list, so
// that without the library no draw can be made: the program says so and ends,
// as it does without a font for the Arabic letters, before anyone draws.
void loadHashingAside(const QString &program)
{
    std::thread([program] {
        std::optional<MissingLibrary> missing = missingCryptoLibrary();
        if (!missing) {
            return;
        }
        QMetaObject::invokeMethod(
            qApp,
            [program, missing = std::move(*missing)] {
                std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(missing.logged));
                std::fflush(stderr);
                toolkit::ModalMessageBox().showMessage(QApplication::activeWindow(), missing.shown);
                toolkit::endProgram(1);
            },
            Qt::QueuedConnection);
    }).detach();
}

QString namedProgramFolder()
{
    const QString named = qEnvironmentVariable("DRAW_PROGRAM_FOLDER");
    return named.isEmpty() ? QString() : QDir::cleanPath(QDir(named).absolutePath());
}

} // namespace

void setUpApplication(QApplication &app, const QString &name, FirstHash firstHash)
{
    // The name only, no display name: the toolkit appends a display name to
    // every window's caption, and the captions must read exactly as given.
    // The default title of a message box falls back to this name.
    QApplication::setApplicationName(name);
    joinSessionBusAside();
    // Message boxes and anything the toolkit lays out itself read right to left.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The programs speak Arabic, whatever the system's own language: the
    // toolkit tells screen readers so, as the application's language.
    QLocale::setDefault(QLocale(QLocale::Arabic));
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        app.setStyle(style);
    }
    // The toolkit's own words (the OK of a message box) in Arabic too.
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ar"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
    // A first window that shows a hash cannot be made without the library: the
    // program says so before any window, in a box that reads right to left
    // with the toolkit's words in Arabic, as set just above.
    if (firstHash == FirstHash::AtStart) {
        if (const std::optional<MissingLibrary> missing = missingCryptoLibrary()) {
            refuseToStart(name, missing->shown, missing->logged);
        }
    }
    // Once the first window is up: the start itself waits for none of them.
    QTimer::singleShot(PictureWorkersDelayMs, &app, [name] {
        keepPictureWorkers();
        loadHashingAside(name);
    });
}

QString programFolder()
{
    const QString named = namedProgramFolder();
    return named.isEmpty() ? installFolder() : named;
}

QString installFolder()
{
    return QCoreApplication::applicationDirPath();
}

void layOutProgramFolder(const QString &program, const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s: cannot make the program folder %s\n", qPrintable(program),
                     qPrintable(folder));
    }
}

QString runningProgramFolder()
{
    if (const QString named = namedProgramFolder(); !named.isEmpty()) {
        return named;
    }
#ifdef Q_OS_LINUX
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).path();
#else
    // Elsewhere not told before the toolkit starts; the callers then wait for it.
    return {};
#endif
}

} // namespace app
