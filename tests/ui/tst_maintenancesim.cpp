#include "TestSupport.h"
#include "support_overlaycases.h"
#include "support_panel.h"
#include "support_settingwrites.h"
#include "support_simulator.h"

#include "device/AttachedSegments.h"
#include "process/Application.h"

#include <QTimer>

// The power and maintenance dialogs and the self-check page against the receiver simulator, as
// against the main service: each confirmation leaves the action bytes the main service expects,
// in order, the simulator consumes them, and a self-check run from the page ends with the icons
// the simulator's module codes call for.
class tst_MaintenanceSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void confirmationsReachTheSimulator_data();
    void confirmationsReachTheSimulator();
    void keysUnderAnOverlayReachNoHiddenDialog_data();
    void keysUnderAnOverlayReachNoHiddenDialog();
    void selfCheckRunShowsTheSimulatorsResults();

private:
    QStringList actionWrites() const;

    RunningSimulator m_sim;
    PanelHarness m_panel;
    std::unique_ptr<TestSupport::WriteRecorder> m_writes;
};

namespace {

// The codes every self-check of this simulator ends with: GNSS board failed (its own code 4),
// radio absent, cellular failed, Wi-Fi and Bluetooth passed, sensor absent, EEPROM passed.
const char SimResults[] = "4823383";

} // namespace

void tst_MaintenanceSim::initTestCase()
{
    if (const QString why = TestSupport::whyOwnProgramsCannotStart(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(m_sim.start({ QStringLiteral("run"), QStringLiteral("--still"), QStringLiteral("--self-check"),
                           QString::fromLatin1(SimResults) }),
             qPrintable(m_sim.process().errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.output().contains("receiver-sim: running"), TestSupport::deadline(10000));
}

void tst_MaintenanceSim::cleanupTestCase()
{
    m_sim.stop();
}

void tst_MaintenanceSim::init()
{
    m_panel.clearQmlWarnings();
    QVERIFY(m_panel.start());
    m_writes = std::make_unique<TestSupport::WriteRecorder>();
    m_sim.output().clear();
}

void tst_MaintenanceSim::cleanup()
{
    m_writes.reset();
    m_panel.stop();
    CHECK_NO_QML_WARNINGS(m_panel);
}

QStringList tst_MaintenanceSim::actionWrites() const
{
    return ::actionWrites(*m_writes);
}

void tst_MaintenanceSim::confirmationsReachTheSimulator_data()
{
    QTest::addColumn<QString>("push");          // a dialog opened from the settings menu, or none
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QByteArray>("simSays");

    const QString none;
    QTest::newRow("power off") << none << QList<int> { Qt::Key_PowerOff, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter }
        << QStringList { offsetWrite(Layout::ActionPowerOff), offsetWrite(Layout::ActionSummary) }
        << QByteArray("power off -> requested");
    QTest::newRow("reboot")
        << none << QList<int> { Qt::Key_PowerOff, Qt::Key_Right, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter }
        << QStringList { offsetWrite(Layout::ActionReboot), offsetWrite(Layout::ActionSummary) }
        << QByteArray("reboot -> requested");
    QTest::newRow("factory settings")
        << none << QList<int> { Qt::Key_PowerOff, Qt::Key_Left, Qt::Key_Enter, Qt::Key_Right, Qt::Key_Enter }
        << QStringList { offsetWrite(Layout::ActionFactoryReset), offsetWrite(Layout::ActionSummary) }
        << QByteArray("factory settings -> restored");
    QTest::newRow("ephemeris") << QStringLiteral("qrc:/src/pages/settings/ClearEphemeris.qml")
        << QList<int> { Qt::Key_Right, Qt::Key_Enter }
        << QStringList { offsetWrite(Layout::ActionClearEphemeris), offsetWrite(Layout::ActionSummary) }
        << QByteArray("ephemeris -> cleared");
    QTest::newRow("cold reset") << QStringLiteral("qrc:/src/pages/settings/ResetOEM.qml")
        << QList<int> { Qt::Key_Right, Qt::Key_Enter }
        << QStringList { offsetWrite(Layout::ActionOemReset1), offsetWrite(Layout::ActionSummary) }
        << QByteArray("GNSS board reset -> kind 1");
    QTest::newRow("hot reset") << QStringLiteral("qrc:/src/pages/settings/ResetOEM.qml")
        << QList<int> { Qt::Key_Left, Qt::Key_Enter }
        << QStringList { offsetWrite(Layout::ActionOemReset2), offsetWrite(Layout::ActionSummary) }
        << QByteArray("GNSS board reset -> kind 2");
}

// Each confirmation writes its action byte and then the summary; the simulator takes the request
// (it says so and lowers both bytes). The ephemeris and reset dialogs then end on the success page.
void tst_MaintenanceSim::confirmationsReachTheSimulator()
{
    QFETCH(QString, push);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, writes);
    QFETCH(QByteArray, simSays);
    if (!push.isEmpty()) {
        QVERIFY(m_panel.push(push));
        QTRY_VERIFY(m_panel.stackIdle());
    }
    m_panel.pressAll(keys);

    QCOMPARE(actionWrites(), writes);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.output().contains(simSays), TestSupport::deadline(3000));
    QCOMPARE(m_sim.output().count(simSays), 1);
    // Every action byte is down again.
    for (const Layout::Field *field : Layout::Fields) {
        if (field->segment == Layout::ActionSummary.segment)
            QVERIFY2(AttachedSegments::readByte(*field) == '0' || AttachedSegments::readByte(*field) == 0, field->name);
    }
    if (!push.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(m_panel.currentPageName(), QStringLiteral("OperationSucceed"),
                                  TestSupport::deadline(5000));
}

void tst_MaintenanceSim::keysUnderAnOverlayReachNoHiddenDialog_data()
{
    addOverlayCases();
}

// A question left waiting under the shutdown choice (or the choice under one of its own
// confirmations) takes none of the keys meant for the page in front: the panel writes no request,
// and the simulator reports none. The test then raises a harmless request of its own (the USB
// mode applied again); once the simulator reports that one it has looked at the flags after the
// keys, so a request they raised would stand before it or beside it.
void tst_MaintenanceSim::keysUnderAnOverlayReachNoHiddenDialog()
{
    playOverlayCase(m_panel, m_writes);
    if (QTest::currentTestFailed())
        return;
    const QString probe = QStringLiteral("USB mode -> %1").arg(QChar(AttachedSegments::readByte(Layout::UsbMode)));
    AttachedSegments::writeFlag(Layout::ActionUsbMode, '1');
    AttachedSegments::writeFlag(Layout::ActionSummary, '1');
    // The requests among the whole lines the simulator printed since the panel started.
    const auto requests = [this]() {
        QStringList found;
        const QList<QByteArray> lines = m_sim.output().left(m_sim.output().lastIndexOf('\n') + 1).split('\n');
        for (const QByteArray &line : lines) {
            if (line.contains("->") && !line.startsWith("watchdog"))
                found << QString::fromUtf8(line);
        }
        return found;
    };
    QTRY_VERIFY_WITH_TIMEOUT(requests().contains(probe), TestSupport::deadline(3000));
    QCOMPARE(requests(), QStringList { probe });
}

// A whole self-check from the page: two seconds after the push the request reaches the simulator,
// its modules report one after another, and once the check is over every module shows the icon and
// mark its final code calls for.
void tst_MaintenanceSim::selfCheckRunShowsTheSimulatorsResults()
{
    QObject *page = m_panel.push(QStringLiteral("qrc:/src/pages/settings/SystemSelfCheckPage.qml"));
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.output().contains("self-check -> started"), TestSupport::deadline(4000));
    QObject *callback = page->property("callback").value<QObject *>();
    QVERIFY(callback);
    QTRY_VERIFY_WITH_TIMEOUT(callback->findChild<QTimer *>() && callback->findChild<QTimer *>()->isActive(),
                             TestSupport::deadline(2000));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.output().contains("self-check -> finished"), TestSupport::deadline(8000));
    QTRY_VERIFY_WITH_TIMEOUT(!callback->findChild<QTimer *>()->isActive(), TestSupport::deadline(8000));

    struct Module { const char *name; const Layout::Field *field; const char *file; const char *folder; bool mark; };
    const Module modules[7] = {
        { "oem", &Layout::OemSelfCheck, "OEM.png", "error", false },
        { "uhf", &Layout::RadioSelfCheck, "uhf.png", "none", true },
        { "r4g", &Layout::GprsSelfCheck, "network.png", "error", false },
        { "wifi", &Layout::WifiSelfCheck, "WIFI.png", "succee", false },
        { "bt", &Layout::BtSelfCheck, "bt.png", "succee", false },
        { "sensor", &Layout::SensorSelfCheck, "sensor.png", "none", true },
        { "eeprom", &Layout::EepromSelfCheck, "EEPROM.png", "succee", false },
    };
    for (int i = 0; i < 7; ++i) {
        const Module &m = modules[i];
        QCOMPARE(char(AttachedSegments::readByte(*m.field)), SimResults[i]);
        QObject *moduleIcon = m_panel.item(QStringLiteral("selfCheckIcon_%1").arg(QLatin1String(m.name)), page);
        QObject *mark = m_panel.item(QStringLiteral("selfCheckMark_%1").arg(QLatin1String(m.name)), page);
        QCOMPARE(PanelHarness::source(moduleIcon),
                 QStringLiteral("qrc:/res/icons/selfcheck/%1/%2").arg(QLatin1String(m.folder), QLatin1String(m.file)));
        QCOMPARE(PanelHarness::visible(mark), m.mark);
        if (m.mark)
            QCOMPARE(PanelHarness::source(mark), QStringLiteral("qrc:/res/icons/selfcheck/none/NA.png"));
    }
    QCOMPARE(callback->property("percent").toInt(), 100);
}

CORVANE_TEST_MAIN_PANEL(tst_MaintenanceSim)
#include "tst_maintenancesim.moc"
