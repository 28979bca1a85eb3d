// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_NAMES_MONITOR_RECORDER_H
#define TESTS_NAMES_MONITOR_RECORDER_H

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

namespace testsupport {

inline constexpr int MonitorRate = 44100;

// Records what a sound server's sink plays, through its monitor, as mono 16-bit samples at
// 44.1 kHz. Samples are counted from the start of the recording, so that the count read just
// before a call marks the call's moment in the recording (a little early, by the recorder's
// own latency, which only makes a measured delay longer).
class MonitorRecorder
{
public:
    explicit MonitorRecorder(const QString &sink);
    ~MonitorRecorder();

    // Starts recording and waits until the samples flow. False when the recorder cannot run.
    bool start();
    // Takes in what has arrived and returns the count of samples so far.
    qint64 samplesSoFar();
    void stop();
    // Everything recorded so far, what has just arrived included.
    QList<qint16> samples();
    QString errors() const { return m_errors; }

private:
    void takeIn();

    QString m_sink;
    QProcess m_process;
    QByteArray m_data;
    QString m_errors;
};

// The first sample at or after `from` whose size reaches the threshold; -1 when none does.
qint64 firstLoudSample(const QList<qint16> &samples, qint64 from, int threshold);

struct Match
{
    qint64 offset = -1;
    double correlation = 0; // normalised, 1 for the same shape
};

// Where in `samples`, starting between `from` and `to`, the reference fits best.
Match bestMatch(const QList<qint16> &samples, const QList<qint16> &reference, qint64 from,
                qint64 to);

// The samples of a mono 16-bit wave file.
QList<qint16> readWaveSamples(const QString &path);

} // namespace testsupport

#endif
