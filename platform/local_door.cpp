// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "platform/local_door.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// How often a knock tries again while the listener's queue is full.
constexpr int RetryMs = 10;

// False when the path does not fit a socket's address.
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

void closeSocket(int socket)
{
    if (socket >= 0) {
        ::close(socket);
    }
}

// Whether the program at the other end of a connected socket runs as this user.
bool listenerIsThisUser(int socket)
{
#ifdef __linux__
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
#else
    uid_t user = 0;
    gid_t group = 0;
    return ::getpeereid(socket, &user, &group) == 0 && user == ::geteuid();
#endif
}

} // namespace

bool knockOn(const QString &path, int waitMs)
{
    sockaddr_un address;
    if (!addressOf(path, address)) {
        return false;
    }
    const int socket = newSocket();
    if (socket < 0) {
        return false;
    }
    const auto *where = reinterpret_cast<const sockaddr *>(&address);
    const QDeadlineTimer deadline(waitMs);
    int connected = ::connect(socket, where, sizeof address);
    // A local connection is made at once, or refused at once, but for a
    // listener whose queue is full: that one is busy, not gone.
    while (connected != 0 && errno == EAGAIN && !deadline.hasExpired()) {
        QThread::msleep(RetryMs);
        connected = ::connect(socket, where, sizeof address);
    }
    const bool busy = connected != 0 && errno == EAGAIN;
    if (connected == 0 && !listenerIsThisUser(socket)) {
        closeSocket(socket);
        return false;
    }
    if (connected == 0) {
        static constexpr char Line[] = "front\n";
        // The line fits the socket's buffer whole; the listener need not read it.
        const ssize_t sent = ::send(socket, Line, sizeof Line - 1, MSG_NOSIGNAL);
        static_cast<void>(sent);
    }
    closeSocket(socket);
    return connected == 0 || busy;
}

bool LocalDoor::listen(const QString &path, std::function<void()> knocked)
{
    sockaddr_un address;
    if (!addressOf(path, address)) {
        m_error = QStringLiteral("the path is too long for a socket: %1").arg(path);
        return false;
    }
    const int socket = newSocket();
    if (socket < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::unlink(address.sun_path);
    // Only the owner may knock; set before the door listens, so that there is
    // no moment when another could.
    if (::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket, SOMAXCONN) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        closeSocket(socket);
        return false;
    }
    struct stat info = {};
    if (::lstat(address.sun_path, &info) == 0) {
        m_device = info.st_dev;
        m_inode = info.st_ino;
    }
    m_socket = socket;
    m_path = address.sun_path;
    m_knocked = std::move(knocked);
    m_notifier = std::make_unique<QSocketNotifier>(qintptr(socket), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { answer(); });
    return true;
}

void LocalDoor::close()
{
    if (m_socket < 0) {
        return;
    }
    m_notifier.reset();
    // Only this door's own socket file goes: a copy that found this one
    // gone and listens in its place keeps its own.
    struct stat info = {};
    if (::lstat(m_path.constData(), &info) == 0 && info.st_dev == m_device &&
        info.st_ino == m_inode) {
        ::unlink(m_path.constData());
    }
    closeSocket(m_socket);
    m_socket = -1;
}

void LocalDoor::answer()
{
    for (;;) {
        const int other = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (other < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        ::close(other);
        m_knocked();
    }
}

} // namespace platform
