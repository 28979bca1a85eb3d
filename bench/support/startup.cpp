// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "bench/support/startup.h"

#include "bench/support/report.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts programs as fresh processes and times them from just before their creation to their first
// paint or their end. The code serves both sides: a probe prints its moment as a `first-paint`
// line, and runOnce reads that line through a pipe and subtracts its own start. Both moments come
// from the same monotonic clock, which is what makes them comparable across processes.
// measureStartupsInTurn repeats runOnce round by round, counts the runs without a time as failed
// and gathers the others into figures; the functions for a single program go through it.
extern char **environ;

namespace benchsupport {

namespace {

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

class FirstPaintWatcher final : public QObject
{
public:
    FirstPaintWatcher(QObject *parent, std::function<bool()> frameComplete)
        : QObject(parent), m_frameComplete(std::move(frameComplete))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            // More paints can arrive before the queued call runs; the flag keeps them from queuing
            // another.
            m_seen = true;
            // Queued, so that the paint itself and its flush to the screen
            // are done before the moment is taken.
            QTimer::singleShot(0, [complete = m_frameComplete] {
                if (complete && !complete()) {
                    std::printf("first frame incomplete\n");
                    std::fflush(stdout);
                    // Status 3 makes runOnce give up the run before it looks for a moment.
                    std::_Exit(3);
                }
                reportMomentAndExit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_frameComplete;
    bool m_seen = false;
};

struct Run
{
    // Stays at -1 unless the run yields a time; measureStartupsInTurn takes a negative value as a
    // failed run.
    double ms = -1;
    double peakMb = 0;
};

#ifdef __linux__
// The first `count` processors of those this thread may run on.
cpu_set_t firstProcessors(int count)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t first;
    CPU_ZERO(&first);
    // Goes up from the lowest number: with 2, 3, 6 and 7 allowed and a count of 2, it picks 2 and
    // 3. If fewer are allowed than asked for, it takes them all.
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&first) < count; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &first);
        }
    }
    return first;
}
#endif

// A process started from here runs on the processors this thread was held to
// when it started it; the thread is held only for that moment.
pid_t spawnOn(int processors, const std::vector<char *> &argv, const std::vector<char *> &envp,
              const posix_spawn_file_actions_t &actions)
{
#ifdef __linux__
    cpu_set_t before;
    CPU_ZERO(&before);
    // The present set is read first because it is what the thread is given back after the spawn.
    const bool held = processors > 0 && sched_getaffinity(0, sizeof before, &before) == 0;
    if (held) {
        const cpu_set_t first = firstProcessors(processors);
        sched_setaffinity(0, sizeof first, &first);
    }
#else
    // No way to hold it here: the run fails rather than run on them all.
    if (processors > 0) {
        return 0;
    }
#endif
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
#ifdef __linux__
    if (held) {
        sched_setaffinity(0, sizeof before, &before);
    }
#endif
    // No child has process id 0, so runOnce can take it as a start that failed.
    return spawned == 0 ? pid : 0;
}

Run runOnce(const StartupProgram &started)
{
    const QString &program = started.program;
    const QStringList &arguments = started.arguments;
    const QMap<QString, QString> &environment = started.environment;
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    std::vector<QByteArray> argStore{program.toLocal8Bit()};
    for (const QString &a : arguments) {
        argStore.push_back(a.toLocal8Bit());
    }
    // The pointers lead into argStore, which must stay alive and unchanged until the spawn; the
    // list has to end with a null pointer.
    std::vector<char *> argv;
    for (QByteArray &a : argStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    std::vector<QByteArray> envStore;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray key = entry.left(entry.indexOf('='));
        // An inherited variable that this run sets itself is left out, so its name occurs once,
        // with the new value added below.
        if (!environment.contains(QString::fromLocal8Bit(key))) {
            envStore.push_back(entry);
        }
    }
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        envStore.push_back((it.key() + '=' + it.value()).toLocal8Bit());
    }
    std::vector<char *> envp;
    for (QByteArray &e : envStore) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // Taken before the spawn, so the cost of creating the process counts in the time.
    const qint64 start = monotonicNs();
    const pid_t pid = spawnOn(started.processors, argv, envp, actions);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds the write end open, the read loop below would never reach the end
    // of the output.
    close(out[1]);
    if (pid == 0) {
        close(out[0]);
        return {};
    }
    QByteArray output;
    char buffer[4096];
    ssize_t n = 0;
    // The pipe is emptied before the wait: a child blocked on a full pipe would not exit, and both
    // would hang.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, n);
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    // Unlike a query over all children, wait4 gives the usage of this child alone, so one run's
    // peak does not carry into the next.
    wait4(pid, &status, 0, &usage);
    const qint64 ended = monotonicNs();

    Run run;
    // Linux gives the peak in KiB, so 51200 becomes 50.
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    const qsizetype at = output.indexOf("first-paint ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return run;
    }
    if (started.toEnd) {
        run.ms = double(ended - start) / 1e6;
    } else if (at >= 0) {
        // The number starts after the 12 characters of the marker. A moment of 5,000,000,000 with
        // a start of 4,800,000,000 gives 200 ms.
        const qint64 painted = output.mid(at + 12).split('\n').first().toLongLong();
        run.ms = double(painted - start) / 1e6;
    }
    return run;
}

} // namespace

void reportMomentAndExit()
{
    std::printf("first-paint %lld\n", static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
    // _Exit runs no destructors or exit handlers and need not flush the output, hence the flush
    // before it.
    std::_Exit(0);
}

void exitAtFirstPaint(QWidget *window, std::function<bool()> frameComplete)
{
    // The window is the watcher's parent and deletes it.
    window->installEventFilter(new FirstPaintWatcher(window, std::move(frameComplete)));
}

StartupFigures measureStartup(const QString &program, const QStringList &arguments, int runs,
                              const QMap<QString, QString> &environment)
{
    return measureStartupsInTurn({{program, arguments, environment}}, runs).first();
}

QList<StartupFigures> measureStartupsInTurn(const QList<StartupProgram> &programs, int runs)
{
    QList<StartupFigures> figures(programs.size());
    QList<QList<double>> times(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const StartupProgram &started = programs[p];
            const Run run = runOnce(started);
            if (run.ms < 0) {
                ++figures[p].failedRuns;
                continue;
            }
            times[p].append(run.ms);
            // A failed run leaves no entry, so the list can be shorter than `runs`; callers that
            // split it into rounds must check failedRuns first.
            figures[p].runsMs.append(run.ms);
            figures[p].peakRssMb = std::max(figures[p].peakRssMb, run.peakMb);
        }
    }
    for (qsizetype p = 0; p < programs.size(); ++p) {
        // If no run succeeded, the median of the empty list is 0, which is not a measured time.
        figures[p].medianMs = median(times[p]);
    }
    return figures;
}

int processorsAvailable()
{
#ifdef __linux__
    cpu_set_t all;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof all, &all) == 0) {
        return CPU_COUNT(&all);
    }
#endif
    // 0 means the number could not be found out; a caller comparing it with the count it needs
    // then sees too few.
    return 0;
}

StartupProgram bareWindow()
{
    return {benchExecutable("probe_bare_window"), {}};
}

StartupFigures measureBareWindow(int runs)
{
    return measureStartupsInTurn({bareWindow()}, runs).first();
}

bool startedEveryRun(const QString &what, const StartupFigures &figures)
{
    if (figures.failedRuns > 0) {
        std::printf("%d runs of %s failed\n", figures.failedRuns, qPrintable(what));
        return false;
    }
    return true;
}

QString benchExecutable(const QString &name)
{
    return QStringLiteral(DRAW_BENCH_DIR) + '/' + name;
}

} // namespace benchsupport
