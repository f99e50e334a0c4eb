#include "platform/ServiceNotifier.h"

#include <QQuickWindow>

#include <systemd/sd-daemon.h>

#include <climits>

ServiceNotifier::ServiceNotifier(QObject *parent) : QObject(parent)
{
    m_active = qEnvironmentVariableIsSet("NOTIFY_SOCKET");
    if (!m_active)
        return;
    // The manager sets WATCHDOG_USEC (and WATCHDOG_PID, which must be this process) for a unit
    // with WatchdogSec=.
    std::uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) <= 0)
        return;
    m_watchdog.setTimerType(Qt::CoarseTimer);
    m_watchdog.setInterval(pingIntervalMs(usec));
    connect(&m_watchdog, &QTimer::timeout, this, [this] { send("WATCHDOG=1"); });
    m_watchdog.start();
}

int ServiceNotifier::pingIntervalMs(std::uint64_t watchdogUsec)
{
    if (watchdogUsec == 0)
        return 0;
    const std::uint64_t ms = watchdogUsec / 2000u;
    if (ms < 1)
        return 1;
    return ms > std::uint64_t(INT_MAX) ? INT_MAX : int(ms);
}

void ServiceNotifier::announceReadyAfterFirstFrame(QQuickWindow *window)
{
    if (!m_active || m_readySent || !window)
        return;
    m_firstFrame = connect(window, &QQuickWindow::frameSwapped, this, [this] {
        disconnect(m_firstFrame);
        m_readySent = true;
        send("READY=1");
    });
    // A window whose first frame may already be drawn draws one more.
    if (window->isExposed())
        window->update();
}

void ServiceNotifier::announceStopping()
{
    if (m_active)
        send("STOPPING=1");
    m_watchdog.stop();
}

void ServiceNotifier::send(const char *state)
{
    // A manager that does not listen is no reason to stop the panel: the result is not looked at.
    sd_notify(0, state);
}
