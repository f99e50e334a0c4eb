#pragma once

// The panel's side of the service manager's protocol (sd_notify): READY=1 once the main window's
// first frame is drawn, WATCHDOG=1 from a timer of the GUI thread at half the watchdog timeout
// the manager gives (WATCHDOG_USEC), and STOPPING=1 when the event loop ends. A GUI thread that
// hangs stops the pings, so the manager kills and restarts the panel. Without NOTIFY_SOCKET (a
// desktop, a test, a board without the service manager) it sends nothing and starts no timer.

#include <QObject>
#include <QTimer>

#include <cstdint>

class QQuickWindow;

class ServiceNotifier : public QObject
{
    Q_OBJECT

public:
    // Reads the environment the service manager sets; the watchdog timer, when there is one, runs
    // in the thread that makes the notifier (the GUI thread).
    explicit ServiceNotifier(QObject *parent = nullptr);

    // Sends READY=1 after the next frame `window` draws (once; a window already shown is asked
    // for a frame).
    void announceReadyAfterFirstFrame(QQuickWindow *window);
    // Sends STOPPING=1: the panel is ending of its own accord.
    void announceStopping();

    // True when NOTIFY_SOCKET names a socket to tell.
    bool active() const { return m_active; }
    // The watchdog ping's interval in ms; 0 when the manager asks for no watchdog.
    int watchdogIntervalMs() const { return m_watchdog.isActive() ? m_watchdog.interval() : 0; }

    // Half the timeout `watchdogUsec` (in µs) in whole milliseconds, at least 1 and at most
    // INT_MAX; 0 for no timeout.
    static int pingIntervalMs(std::uint64_t watchdogUsec);

private:
    void send(const char *state);

    bool m_active = false;
    bool m_readySent = false;
    QTimer m_watchdog;
    QMetaObject::Connection m_firstFrame;
};
