// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_SCREEN_WATCH_H
#define TESTS_SUPPORT_SCREEN_WATCH_H

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <thread>

namespace testsupport {

// Watches single pixels of the X display as often as the server answers, on
// a thread and a connection of its own, and keeps each change of colour with
// its time: a frame that the screen shows for even a few milliseconds is
// caught, which a screenshot now and then would miss.
class ScreenWatch
{
public:
    struct Change
    {
        qint64 atMs = 0;
        QRgb colour = 0;
    };

    explicit ScreenWatch(QList<QPoint> points);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch &) = delete;
    ScreenWatch &operator=(const ScreenWatch &) = delete;

    bool isWatching() const { return m_connected; }
    void stop();
    // The colours that the point showed, in order, each with when it came.
    QList<Change> changesAt(int point) const;
    // The longest time between two looks: how short a frame could be missed.
    double longestGapMs() const;

private:
    void watch();

    QList<QPoint> m_points;
    QList<QList<Change>> m_changes;
    double m_longestGapMs = 0;
    mutable std::mutex m_mutex;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    std::thread m_thread;
};

// Keeps each picture that an area of the X display showed, in order, each
// with when it came, as often as the server answers, on a thread and a
// connection of its own: a window's very first frame is among them.
class AreaWatch
{
public:
    struct Frame
    {
        qint64 atMs = 0;
        QImage picture;
    };

    explicit AreaWatch(const QRect &area);
    ~AreaWatch();
    AreaWatch(const AreaWatch &) = delete;
    AreaWatch &operator=(const AreaWatch &) = delete;

    bool isWatching() const { return m_connected; }
    void stop();
    QList<Frame> frames() const;

private:
    void watch();

    QRect m_area;
    QList<Frame> m_frames;
    mutable std::mutex m_mutex;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    std::thread m_thread;
};

// The colours of the changes, for a message.
QString describe(const QList<ScreenWatch::Change> &changes);

} // namespace testsupport

#endif
