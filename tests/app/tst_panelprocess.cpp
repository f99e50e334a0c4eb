#include "TestSupport.h"
#include "support_notifysocket.h"

#include "core/SegmentLayout.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <memory>

// The panel program itself, started as the board starts it, in the test's private IPC namespace
// (children inherit it): one panel per set of segments, and what it says about its settings.
class tst_PanelProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aSecondPanelOnTheSameSegmentsRefusesToStart();
    void aSegmentModeWithoutOwnerAccessIsRefusedAndSaidAtOnce();
    void underTheServiceManagerItSaysReadyAndFeedsItsWatchdog();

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

// Two panels on the same segments would both feed the watchdog and both act on every flag. The
// second one stops at once with a clear line; the lock dies with the first panel, however it ends.
void tst_PanelProcess::aSecondPanelOnTheSameSegmentsRefusesToStart()
{
    std::unique_ptr<QProcess> first = startPanel();
    QVERIFY(first->waitForStarted());
    QVERIFY2(waitForWatchdogFeed(*first), first->readAll().constData());

    std::unique_ptr<QProcess> second = startPanel();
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
    for (const Layout::Segment &s : Layout::Segments)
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

CORVANE_TEST_MAIN_GUI(tst_PanelProcess)
#include "tst_panelprocess.moc"
