// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef PLATFORM_LOCAL_DOOR_H
#define PLATFORM_LOCAL_DOOR_H

#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>

// A local socket on this machine that one program listens on and another
// knocks on, made with the system's own calls: the toolkit's network
// library, loaded for this alone, cost more at every start than everything
// here does.
namespace platform {

// Knocks on the door at path: true when a program of this user listens there
// (it has been sent one line and the knock is over), false when nobody does
// or only another user does. Waits at most waitMs for a listener whose queue
// is full.
bool knockOn(const QString &path, int waitMs);

// Listens at path for knocks. A socket file left there by a program that did
// not end cleanly is taken over; only the same user may knock.
class LocalDoor
{
public:
    LocalDoor() = default;
    ~LocalDoor() { close(); }
    LocalDoor(const LocalDoor &) = delete;
    LocalDoor &operator=(const LocalDoor &) = delete;

    // Calls knocked, on the thread that listens, once for every knock. False,
    // with errorString() told, when the door cannot be made.
    bool listen(const QString &path, std::function<void()> knocked);
    QString errorString() const { return m_error; }

    // Stops listening and removes the socket file, unless another door has
    // taken its place since.
    void close();

private:
    void answer();

    int m_socket = -1;
    QByteArray m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_knocked;
    QString m_error;
};

} // namespace platform

#endif
