// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/names/monitor_recorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstdlib>

namespace testsupport {

// Captures a sink's monitor through a parec process and offers the searches that find a sound in
// the result. The raw bytes gather in m_data, which grows only when takeIn() is called, by
// start(), samplesSoFar(), samples() or stop(). Call start() first; a count from samplesSoFar()
// can then serve as the `from` of firstLoudSample or bestMatch on the list samples() returns,
// since both count from the start of the recording.
MonitorRecorder::MonitorRecorder(const QString &sink) : m_sink(sink) {}

MonitorRecorder::~MonitorRecorder()
{
    stop();
}

bool MonitorRecorder::start()
{
    m_process.start(QStringLiteral("parec"),
                    {"--raw", "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=10",
                     "-d", m_sink + ".monitor"});
    if (!m_process.waitForStarted(5000)) {
        m_errors = m_process.errorString();
        return false;
    }
    // Until the samples flow at their pace, the count would not mark the moment of a call.
    QElapsedTimer waited;
    waited.start();
    // The limit is in bytes: 2 * 44100 / 5 = 17640, which is 8820 samples or a fifth of a second.
    while (waited.elapsed() < 5000 && m_data.size() < 2 * MonitorRate / 5) {
        m_process.waitForReadyRead(100);
        takeIn();
    }
    if (m_data.size() < 2 * MonitorRate / 5) {
        m_errors = QString::fromLocal8Bit(m_process.readAllStandardError());
        return false;
    }
    return true;
}

void MonitorRecorder::takeIn()
{
    m_data += m_process.readAllStandardOutput();
}

qint64 MonitorRecorder::samplesSoFar()
{
    // A zero timeout collects what is already waiting without holding up the caller.
    m_process.waitForReadyRead(0);
    takeIn();
    return m_data.size() / 2;
}

void MonitorRecorder::stop()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    // Keeps what has arrived before the process is told to end; samples() reads nothing more from
    // it once it has stopped.
    takeIn();
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QList<qint16> MonitorRecorder::samples()
{
    if (m_process.state() != QProcess::NotRunning) {
        samplesSoFar();
    }
    QList<qint16> out(m_data.size() / 2);
    for (qsizetype i = 0; i < out.size(); ++i) {
        out[i] = qFromLittleEndian<qint16>(m_data.constData() + 2 * i);
    }
    return out;
}

qint64 firstLoudSample(const QList<qint16> &samples, qint64 from, int threshold)
{
    for (qint64 i = std::max<qint64>(0, from); i < samples.size(); ++i) {
        // Widened to int, so that -32768 has a positive counterpart.
        if (std::abs(int(samples[i])) >= threshold) {
            return i;
        }
    }
    return -1;
}

// Slides the reference along the samples and keeps the offset with the highest normalised
// correlation. Loudness cancels out: reference {100, -100} against {50, -50} gives 10000 /
// sqrt(5000 * 20000) = 1. Ties keep the earliest offset, and when nothing correlates above 0 the
// offset stays -1.
Match bestMatch(const QList<qint16> &samples, const QList<qint16> &reference, qint64 from,
                qint64 to)
{
    Match best;
    double refEnergy = 0;
    for (qint16 r : reference) {
        refEnergy += double(r) * r;
    }
    // The reference must fit whole; if it is longer than the samples, this is negative and the
    // loop never runs.
    const qint64 last = std::min<qint64>(to, samples.size() - reference.size());
    for (qint64 at = std::max<qint64>(0, from); at <= last; ++at) {
        double dot = 0;
        double energy = 0;
        for (qsizetype i = 0; i < reference.size(); ++i) {
            const double s = samples[at + i];
            dot += s * reference[i];
            energy += s * s;
        }
        // Pure silence on either side would divide by zero.
        if (energy <= 0 || refEnergy <= 0) {
            continue;
        }
        const double c = dot / std::sqrt(energy * refEnergy);
        if (c > best.correlation) {
            best = {at, c};
        }
    }
    return best;
}

QList<qint16> readWaveSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    // Walk the chunks after the 12-byte RIFF header to the data chunk.
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (id == "data") {
            // A size field larger than the rest of the file is cut to the bytes that are there.
            QList<qint16> out(std::min<qsizetype>(size, bytes.size() - at - 8) / 2);
            for (qsizetype i = 0; i < out.size(); ++i) {
                out[i] = qFromLittleEndian<qint16>(bytes.constData() + at + 8 + 2 * i);
            }
            return out;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return {};
}

} // namespace testsupport
