#include "TestSupport.h"
#include "support_notifysocket.h"

#include "platform/ServiceNotifier.h"

#include <QDeadlineTimer>
#include <QQuickWindow>
#include <QThread>

#include <climits>
#include <unistd.h>

// The panel under the service manager: READY=1 once its window has drawn a frame, WATCHDOG=1 from
// the GUI thread at half the manager's watchdog timeout, nothing at all without NOTIFY_SOCKET.
// The manager is a datagram socket the test binds.
class tst_ServiceNotifier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pingInterval_data();
    void pingInterval();
    void readyOnceAfterTheFirstFrame();
    void watchdogPingsStopWhileTheGuiThreadStops();
    void watchdogOnlyForThisProcess();
    void nothingWithoutNotifySocket();

private:
    void setManager(const QString &socket, const QByteArray &watchdogUsec, const QByteArray &watchdogPid);
};

void tst_ServiceNotifier::init()
{
    setManager(QString(), QByteArray(), QByteArray());
}

void tst_ServiceNotifier::cleanup()
{
    setManager(QString(), QByteArray(), QByteArray());
}

void tst_ServiceNotifier::setManager(const QString &socket, const QByteArray &watchdogUsec, const QByteArray &watchdogPid)
{
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("NOTIFY_SOCKET", socket.toLocal8Bit());
    set("WATCHDOG_USEC", watchdogUsec);
    set("WATCHDOG_PID", watchdogPid);
}

void tst_ServiceNotifier::pingInterval_data()
{
    QTest::addColumn<quint64>("usec");
    QTest::addColumn<int>("ms");
    QTest::newRow("no watchdog") << quint64(0) << 0;
    QTest::newRow("the unit's 20 s") << quint64(20000000) << 10000;
    QTest::newRow("odd microseconds round down") << quint64(2999) << 1;
    QTest::newRow("below a millisecond: at least 1") << quint64(1) << 1;
    QTest::newRow("beyond a timer's range") << quint64(UINT64_MAX) << INT_MAX;
}

void tst_ServiceNotifier::pingInterval()
{
    QFETCH(quint64, usec);
    QFETCH(int, ms);
    QCOMPARE(ServiceNotifier::pingIntervalMs(usec), ms);
}

// The manager hears the panel is ready only when there is something on the screen, and once.
void tst_ServiceNotifier::readyOnceAfterTheFirstFrame()
{
    FakeNotifySocket manager;
    QVERIFY(manager.isBound());
    setManager(manager.path(), QByteArray(), QByteArray());

    QQuickWindow window;
    window.resize(40, 24);
    window.setColor(Qt::darkBlue);
    int frames = 0;
    connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; });

    ServiceNotifier notifier;
    QVERIFY(notifier.active());
    QCOMPARE(notifier.watchdogIntervalMs(), 0);
    notifier.announceReadyAfterFirstFrame(&window);
    QTest::qWait(100);
    QCOMPARE(manager.take(), QList<QByteArray>());

    window.show();
    QList<QByteArray> said;
    int framesAtReady = -1;
    const QDeadlineTimer until(TestSupport::deadline(10000));
    while (framesAtReady < 0 && !until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        said += manager.take();
        if (said.contains("READY=1"))
            framesAtReady = frames;
    }
    QCOMPARE(said, QList<QByteArray> { "READY=1" });
    QVERIFY2(framesAtReady >= 1, "READY=1 came before the window drew a frame");

    // More frames, no second READY=1 (and no watchdog ping: the manager asked for none).
    const int shown = frames;
    window.setColor(Qt::darkRed);
    window.update();
    QTRY_VERIFY_WITH_TIMEOUT(frames > shown, TestSupport::deadline(10000));
    QCoreApplication::processEvents();
    QCOMPARE(manager.take(), QList<QByteArray>());
    notifier.announceStopping();
    QCOMPARE(manager.take(), QList<QByteArray> { "STOPPING=1" });
}

// The pings come from the GUI thread's own timer: while that thread does not run its event loop
// (a hang, a stopped process), none reach the manager, whose watchdog then kills the panel.
void tst_ServiceNotifier::watchdogPingsStopWhileTheGuiThreadStops()
{
    FakeNotifySocket manager;
    QVERIFY(manager.isBound());
    setManager(manager.path(), "200000", QByteArray::number(qint64(::getpid())));
    ServiceNotifier notifier;
    QCOMPARE(notifier.watchdogIntervalMs(), 100);

    QVERIFY(manager.waitFor("WATCHDOG=1", TestSupport::deadline(5000)));
    QVERIFY(manager.waitFor("WATCHDOG=1", TestSupport::deadline(5000)));

    // A datagram is in the socket when its send returns: after this, only a ping sent while the
    // thread sleeps could arrive.
    manager.take();
    QThread::msleep(1000);
    QCOMPARE(manager.take(), QList<QByteArray>());

    // Back in its event loop, the thread pings again.
    QVERIFY(manager.waitFor("WATCHDOG=1", TestSupport::deadline(5000)));
}

// WATCHDOG_PID names the process the manager watches; a child that inherited the variables of
// another process sends no pings (but still answers to NOTIFY_SOCKET).
void tst_ServiceNotifier::watchdogOnlyForThisProcess()
{
    FakeNotifySocket manager;
    QVERIFY(manager.isBound());
    setManager(manager.path(), "200000", QByteArray::number(qint64(::getpid()) + 1));
    ServiceNotifier notifier;
    QVERIFY(notifier.active());
    QCOMPARE(notifier.watchdogIntervalMs(), 0);
    QTest::qWait(300);
    QCOMPARE(manager.take(), QList<QByteArray>());
}

// A desktop, a test or a board without the service manager: no socket named, no timer, even with
// the watchdog's variables set.
void tst_ServiceNotifier::nothingWithoutNotifySocket()
{
    setManager(QString(), "200000", QByteArray::number(qint64(::getpid())));
    ServiceNotifier notifier;
    QVERIFY(!notifier.active());
    QCOMPARE(notifier.watchdogIntervalMs(), 0);
}

CORVANE_TEST_MAIN_GUI(tst_ServiceNotifier)
#include "tst_servicenotifier.moc"
