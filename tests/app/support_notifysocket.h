#pragma once

// A stand-in for the service manager's notification socket: a unix datagram socket bound in a
// folder of its own, whose address a test puts into NOTIFY_SOCKET. It collects each datagram
// (READY=1, WATCHDOG=1, ...) as one message.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

class FakeNotifySocket
{
public:
    FakeNotifySocket();
    ~FakeNotifySocket();
    FakeNotifySocket(const FakeNotifySocket &) = delete;
    FakeNotifySocket &operator=(const FakeNotifySocket &) = delete;

    bool isBound() const { return m_fd >= 0; }
    // The address for NOTIFY_SOCKET.
    QString path() const { return m_path; }

    // The messages that arrived and were not taken yet, without waiting.
    QList<QByteArray> take();
    // Waits up to `ms` for a message `message` (running the caller's event loop meanwhile);
    // true once one came. It and the messages before it (in `before`) are taken; those after it
    // stay for the next call.
    bool waitFor(const QByteArray &message, int ms, QList<QByteArray> *before = nullptr);

private:
    void receive();

    QTemporaryDir m_dir;
    QList<QByteArray> m_pending;
    QString m_path;
    int m_fd = -1;
};
