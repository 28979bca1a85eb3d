// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef BENCH_SUPPORT_STARTUP_H
#define BENCH_SUPPORT_STARTUP_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace benchsupport {

// In a probe program: once the window has painted for the first time, print
// the moment (CLOCK_MONOTONIC) to standard output and exit at once. When
// `frameComplete` is given and says the first frame lacked something that
// the user must see in it, the probe exits with status 3 instead, and the
// run counts as failed.
void exitAtFirstPaint(QWidget *window, std::function<bool()> frameComplete = {});

// Prints the moment now in the same form, for probes that end at another
// point (after a whole draw, say), and exits at once.
void reportMomentAndExit();

struct StartupFigures
{
    double medianMs = 0;  // process start to first paint
    double peakRssMb = 0; // the largest peak resident size of the runs
    int failedRuns = 0;
    QList<double> runsMs; // each run's, in the order they ran
};

// Starts the program `runs` times, each from a fresh process, and measures
// the time from just before the process is created to its first paint.
StartupFigures measureStartup(const QString &program, const QStringList &arguments, int runs,
                              const QMap<QString, QString> &environment = {});

struct StartupProgram
{
    QString program;
    QStringList arguments;
    QMap<QString, QString> environment = {};
    // Held to the first this many of the processors the benchmark may run
    // on, as on a laptop of that many; 0: all of them.
    int processors = 0;
    // Timed to its end, which must be with status 0, instead of to its
    // first paint.
    bool toEnd = false;
};

// How many processors the benchmark may run on: a program can be held to
// as many at most.
int processorsAvailable();

// Starts each program `runs` times, in turns (one run of each, then the
// next round), so that a slow spell of the machine falls on all of them
// alike and their ratios hold. The figures come in the programs' order.
QList<StartupFigures> measureStartupsInTurn(const QList<StartupProgram> &programs, int runs);

// The baseline: a bare, maximized Qt window of the same build.
StartupFigures measureBareWindow(int runs);
StartupProgram bareWindow();

// Whether every run of the program started, and if not, says how many failed.
bool startedEveryRun(const QString &what, const StartupFigures &figures);

// The path of another executable in the build's bench folder.
QString benchExecutable(const QString &name);

} // namespace benchsupport

#endif
