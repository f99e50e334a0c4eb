#include "TestSupport.h"
#include "support_notifysocket.h"

#include "core/SegmentLayout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <csignal>

#include <memory>

// The panel program itself, started as the board starts it, in the test's private IPC namespace
// (children inherit it): one panel per set of segments, and what it says about its settings.
class tst_PanelProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aSecondPanelOnTheSameSegmentsRefusesToStart_data();
    void aSecondPanelOnTheSameSegmentsRefusesToStart();
    void aSegmentModeWithoutOwnerAccessIsRefusedAndSaidAtOnce();
    void underTheServiceManagerItSaysReadyAndFeedsItsWatchdog();
    void aStopSignalEndsThePanelAsItEndsOfItsOwnAccord_data();
    void aStopSignalEndsThePanelAsItEndsOfItsOwnAccord();
    void aSquattedSegmentIsTreatedAsMissingUntilAnotherTakesItsKey();

private:
    std::unique_ptr<QProcess> startPanel(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                                         const QString &outputFile = QString());
    // True once the running panel has fed the watchdog after this call (the IPC segment's
    // WatchdogFeed byte, cleared here first, is '1' again).
    bool waitForWatchdogFeed(const QProcess &panel);
};

namespace {

const int StartTimeoutMs = 120000;      // the sanitizer build on a busy machine

char *attachIpcSegment()
{
    const int id = shmget(Layout::segment(Layout::SegmentId::IpcArea).key, 0, 0);
    if (id < 0)
        return nullptr;
    void *base = shmat(id, nullptr, 0);
    return base == reinterpret_cast<void *>(-1) ? nullptr : static_cast<char *>(base);
}

// Waits until the file `path` holds `text`.
bool waitForText(const QString &path, const QByteArray &text, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
        QTest::qWait(50);
    }
    return false;
}

} // namespace

void tst_PanelProcess::init()
{
    TestSupport::removeAllSegments();
}

void tst_PanelProcess::cleanup()
{
    TestSupport::removeAllSegments();
}

std::unique_ptr<QProcess> tst_PanelProcess::startPanel(const QProcessEnvironment &env,
                                                       const QString &outputFile)
{
    auto panel = std::make_unique<QProcess>();
    panel->setProcessEnvironment(env);
    if (outputFile.isEmpty())
        panel->setProcessChannelMode(QProcess::MergedChannels);
    else
        panel->setStandardOutputFile(outputFile);
    // -platform: the board build sets its own platform before main, over any variable.
    panel->start(QStringLiteral(CORVANE_BINARY_DIR "/bin/corvane"), { QStringLiteral("-platform"), QStringLiteral("offscreen") });
    return panel;
}

bool tst_PanelProcess::waitForWatchdogFeed(const QProcess &panel)
{
    QElapsedTimer clock;
    clock.start();
    char *ipc = nullptr;
    bool cleared = false;
    while (clock.elapsed() < StartTimeoutMs && panel.state() != QProcess::NotRunning) {
        if (!ipc)
            ipc = attachIpcSegment();
        if (ipc && !cleared) {
            ipc[Layout::WatchdogFeed.offset] = '0';
            cleared = true;
        } else if (ipc && ipc[Layout::WatchdogFeed.offset] == '1') {
            shmdt(ipc);
            return true;
        }
        QTest::qWait(50);
    }
    if (ipc)
        shmdt(ipc);
    return false;
}

void tst_PanelProcess::aSecondPanelOnTheSameSegmentsRefusesToStart_data()
{
    QTest::addColumn<QString>("runtime");   // the second panel's XDG_RUNTIME_DIR: "-" unset, "" the test's
    QTest::newRow("the same environment") << QString();
    QTest::newRow("without XDG_RUNTIME_DIR") << QStringLiteral("-");
    QTest::newRow("another runtime folder") << QStringLiteral("other");
}

// Two panels on the same segments would both feed the watchdog and both act on every flag. The
// second one stops at once with a clear line, whatever its environment; the lock dies with the
// first panel, however it ends.
void tst_PanelProcess::aSecondPanelOnTheSameSegmentsRefusesToStart()
{
    QFETCH(QString, runtime);
    std::unique_ptr<QProcess> first = startPanel();
    QVERIFY(first->waitForStarted());
    QVERIFY2(waitForWatchdogFeed(*first), first->readAll().constData());

    QTemporaryDir other;
    QVERIFY(other.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (runtime == QLatin1String("-"))
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else if (!runtime.isEmpty())
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), other.path());
    std::unique_ptr<QProcess> second = startPanel(env);
    QVERIFY(second->waitForFinished(StartTimeoutMs));
    const QByteArray said = second->readAll();
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    QVERIFY2(said.contains("Another panel already runs on these segments"), said.constData());
    QVERIFY2(!said.contains("Init"), said.constData());     // it stopped before the device controller

    // The first goes on as before.
    QVERIFY(waitForWatchdogFeed(*first));
    first->kill();
    QVERIFY(first->waitForFinished());

    // Killed outright, the first panel leaves no lock behind: a new panel runs.
    std::unique_ptr<QProcess> third = startPanel();
    QVERIFY(third->waitForStarted());
    QVERIFY2(waitForWatchdogFeed(*third), third->readAll().constData());
    third->kill();
    QVERIFY(third->waitForFinished());
}

// A panel must be able to attach the segments it creates. The refusal line is on its way to the
// log file at once, even though the panel is then killed without a chance to flush its output.
void tst_PanelProcess::aSegmentModeWithoutOwnerAccessIsRefusedAndSaidAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("panel.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_SHM_MODE"), QStringLiteral("0400"));
    std::unique_ptr<QProcess> panel = startPanel(env, log);
    QVERIFY(panel->waitForStarted());
    QVERIFY(waitForWatchdogFeed(*panel));
    for (const Layout::Segment &s : Layout::SegmentTable)
        QVERIFY2(TestSupport::segmentMode(s.key) == 0660, s.name);
    panel->kill();
    QVERIFY(panel->waitForFinished());

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray said = file.readAll();
    QCOMPARE(said.count("CORVANE_SHM_MODE=0400 leaves the owner without read and write permission, using 0660\r\n"), 1);
}

// Started by the service manager (Type=notify, WatchdogSec=): the panel says it is ready once it
// has drawn, then pings the manager's watchdog at half its timeout.
void tst_PanelProcess::underTheServiceManagerItSaysReadyAndFeedsItsWatchdog()
{
    FakeNotifySocket manager;
    QVERIFY(manager.isBound());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NOTIFY_SOCKET"), manager.path());
    env.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("1000000"));
    std::unique_ptr<QProcess> panel = startPanel(env);
    QVERIFY(panel->waitForStarted());

    QList<QByteArray> before;
    QVERIFY2(manager.waitFor("READY=1", StartTimeoutMs, &before), panel->readAll().constData());
    for (const QByteArray &m : before)
        QCOMPARE(m, QByteArray("WATCHDOG=1"));
    QVERIFY(manager.waitFor("WATCHDOG=1", TestSupport::deadline(10000)));
    QVERIFY(manager.waitFor("WATCHDOG=1", TestSupport::deadline(10000)));
    // Ready is said once.
    QVERIFY(!manager.take().contains("READY=1"));

    panel->kill();
    QVERIFY(panel->waitForFinished());
}

void tst_PanelProcess::aStopSignalEndsThePanelAsItEndsOfItsOwnAccord_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("underManager");
    QTest::newRow("SIGTERM from the service manager") << int(SIGTERM) << true;
    QTest::newRow("SIGINT under the service manager") << int(SIGINT) << true;
    QTest::newRow("SIGTERM on a desktop") << int(SIGTERM) << false;
    QTest::newRow("Ctrl+C in a terminal") << int(SIGINT) << false;
}

// `systemctl stop` sends SIGTERM, Ctrl+C in a terminal SIGINT: either ends the event loop, so the
// panel tells the service manager it is stopping, tears down its platform (which gives a console
// its keyboard back) and exits with status 0. Ended by the signal itself, or with status 1 (what a
// second panel on the same segments says), systemd would record the stop as a failure.
void tst_PanelProcess::aStopSignalEndsThePanelAsItEndsOfItsOwnAccord()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, underManager);
    FakeNotifySocket manager;
    QVERIFY(manager.isBound());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (underManager)
        env.insert(QStringLiteral("NOTIFY_SOCKET"), manager.path());
    // In the sanitizer build the leak check at exit would set the exit status: Qt Quick's image
    // and texture caches of the offscreen platform are still held when a panel ends normally (Qt
    // keeps them until exit). This test is about how the panel ends, so its panels skip that
    // check; the leak check of the test programs themselves stays on.
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    std::unique_ptr<QProcess> panel = startPanel(env);
    QVERIFY(panel->waitForStarted());
    // Up and running: its first frame drawn, or its watchdog fed.
    if (underManager)
        QVERIFY2(manager.waitFor("READY=1", StartTimeoutMs), panel->readAll().constData());
    else
        QVERIFY2(waitForWatchdogFeed(*panel), panel->readAll().constData());

    QCOMPARE(::kill(static_cast<pid_t>(panel->processId()), signalNumber), 0);
    QVERIFY2(panel->waitForFinished(TestSupport::deadline(10000)), "the panel did not end on the signal");
    const QByteArray said = panel->readAll();
    QVERIFY2(panel->exitStatus() == QProcess::NormalExit, "the panel was ended by the signal itself");
    QVERIFY2(panel->exitCode() == 0, qPrintable(QStringLiteral("exit status %1: %2").arg(panel->exitCode()).arg(QString::fromLocal8Bit(said))));
    if (underManager)
        QVERIFY2(manager.waitFor("STOPPING=1", TestSupport::deadline(1000)), said.constData());
}

// Another local user made the IPC segment before the main service, writable by every user, and
// would read or fake the watchdog feed there. The panel says so on one line and feeds nothing
// there; once the squatter's segment is gone and the main service's own has the key, the panel
// attaches it at its next watchdog tick.
void tst_PanelProcess::aSquattedSegmentIsTreatedAsMissingUntilAnotherTakesItsKey()
{
    if (const QString why = TestSupport::whyNoOtherUser(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const Layout::Segment &ipc = Layout::segment(Layout::SegmentId::IpcArea);
    QCOMPARE(TestSupport::createSegmentAs(TestSupport::OtherUser, ipc.key, ipc.size, 0666), 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("panel.log"));
    std::unique_ptr<QProcess> panel = startPanel(QProcessEnvironment::systemEnvironment(), log);
    QVERIFY(panel->waitForStarted());
    QVERIFY(waitForText(log, "Segment key 1983 is not trusted (owner uid 4242, creator uid 4242, mode 0666: its "
                             "owner is not root, the panel's user or the main service's user)", StartTimeoutMs));

    // A few watchdog ticks (one a second) later, nothing of the panel's is in the squatter's segment.
    QTest::qWait(2500);
    QCOMPARE(panel->state(), QProcess::Running);
    const int squatted = shmget(ipc.key, 0, 0);
    char *base = squatted < 0 ? nullptr : static_cast<char *>(shmat(squatted, nullptr, SHM_RDONLY));
    QVERIFY(base && base != reinterpret_cast<char *>(-1));
    QCOMPARE(QByteArray(base, ipc.size), QByteArray(ipc.size, '\0'));
    shmdt(base);

    QCOMPARE(shmctl(squatted, IPC_RMID, nullptr), 0);
    QVERIFY(shmget(ipc.key, static_cast<size_t>(ipc.size), IPC_CREAT | 0660) >= 0);
    QVERIFY(waitForWatchdogFeed(*panel));
    panel->kill();
    QVERIFY(panel->waitForFinished());
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray said = file.readAll();
    QCOMPARE(said.count("is not trusted"), 1);
    QVERIFY2(said.contains("Segment IpcArea (key 1983) attached\r\n"), said.constData());
}

CORVANE_TEST_MAIN_GUI(tst_PanelProcess)
#include "tst_panelprocess.moc"
