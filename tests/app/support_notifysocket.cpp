/*
 * Receives datagrams on a unix socket and hands them to a test in the order they came. receive()
 * moves what the kernel holds into m_pending without blocking. take() empties that list in one go,
 * while waitFor() consumes it up to the message sought, so both draw on the same queue.
 */
#include "support_notifysocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

FakeNotifySocket::FakeNotifySocket()
{
    if (!m_dir.isValid())
        return;
    m_path = m_dir.filePath(QStringLiteral("notify"));
    const QByteArray name = m_path.toLocal8Bit();
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A name that filled sun_path would leave no room for its closing zero; the object then stays
    // unbound, with m_fd at -1.
    if (name.size() >= int(sizeof address.sun_path))
        return;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FakeNotifySocket::~FakeNotifySocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FakeNotifySocket::receive()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = m_fd < 0 ? -1 : ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0)
            break;
        m_pending << QByteArray(buffer, int(n));
    }
}

QList<QByteArray> FakeNotifySocket::take()
{
    receive();
    QList<QByteArray> messages;
    messages.swap(m_pending);
    return messages;
}

bool FakeNotifySocket::waitFor(const QByteArray &message, int ms, QList<QByteArray> *before)
{
    QList<QByteArray> seen;
    const QDeadlineTimer deadline(ms);
    for (;;) {
        receive();
        while (!m_pending.isEmpty()) {
            const QByteArray m = m_pending.takeFirst();
            if (m == message) {
                if (before)
                    *before = seen;
                return true;
            }
            seen << m;
        }
        // Checked after the queue was drained, so even a wait of 0 ms sees what has already
        // arrived.
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    if (before)
        *before = seen;
    return false;
}
