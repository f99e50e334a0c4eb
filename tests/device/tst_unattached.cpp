/*
 * Runs one DeviceController while the StaticDbPara and AccessoryInfo segments are unattached and
 * KeyChange and KeyAction are attached. It checks what commands return, print and write in that
 * state, and what queries answer. QtTest runs initTestCase first, which prepares the segments and
 * builds the controller that the other slots share. The command tests start a write recorder and
 * mostly a stdout capture, call the command, then compare what was collected.
 */
#include "TestSupport.h"
#include "support_segments.h"

#include "device/DeviceController.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <functional>
#include <memory>

using DC = DeviceController;

using Command = std::function<void(DC &)>;
// QtTest keeps a data column's values by meta type, so the std::function type has to be declared
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Command)

// The static parameter and accessory segments cannot be attached (segments of those keys exist
// with a smaller size): no command writes through them, and none raises a flag for a value it
// could not store.
class tst_Unattached : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void setWorkModeSaysSoAndWritesNothing();
    void setDataLinkFailsSilently();
    void commandsWriteNothing_data();
    void commandsWriteNothing();
    void actionsWithoutStaticFieldsStillGoOut();
    void queriesReadAsZeroFilled();

private:
    // Held by pointer so that construction can wait until initTestCase has created the undersized
    // segments.
    std::unique_ptr<DC> m_device;
};

void tst_Unattached::initTestCase()
{
    // A larger segment left under one of these keys would satisfy the 16-byte shmget below and
    // could then be attached, so the keys have to be free first.
    TestSupport::removeAllSegments();
    // shmget fails when the key's segment exists but is smaller than the size asked for. These
    // 16-byte segments therefore have to exist before the controller is built.
    for (Layout::SegmentId id : { Layout::SegmentId::StaticDbPara, Layout::SegmentId::AccessoryInfo })
        QVERIFY(shmget(Layout::segment(id).key, 16, IPC_CREAT | 0600) >= 0);
    TestSupport::StdoutCapture out;
    m_device.reset(new DC);
    out.take();
    // Checks the precondition of the other slots: without it they could run against fully attached
    // segments.
    QVERIFY(!AttachedSegments::isAttached(Layout::SegmentId::StaticDbPara));
    QVERIFY(!AttachedSegments::isAttached(Layout::SegmentId::AccessoryInfo));
    QVERIFY(AttachedSegments::isAttached(Layout::SegmentId::KeyChange));
    QVERIFY(AttachedSegments::isAttached(Layout::SegmentId::KeyAction));
}

void tst_Unattached::setWorkModeSaysSoAndWritesNothing()
{
    TestSupport::WriteRecorder writes;
    TestSupport::StdoutCapture out;
    QVERIFY(!m_device->setWorkMode(DC::WORKMODE_BASE));
    QCOMPARE(out.take(), QByteArray("setWorkMode:2 error\r\n"));
    QVERIFY(writes.describe().isEmpty());
}

void tst_Unattached::setDataLinkFailsSilently()
{
    TestSupport::WriteRecorder writes;
    TestSupport::StdoutCapture out;
    QVERIFY(!m_device->setDataLink(DC::DATALINK_RADIO));
    // Unlike setWorkMode, this command reports the failure through its return value alone.
    QCOMPARE(out.take(), QByteArray());
    QVERIFY(writes.describe().isEmpty());
}

void tst_Unattached::commandsWriteNothing_data()
{
    QTest::addColumn<Command>("command");
    // The Command parameter converts each lambda, whose own type is unique, to the type declared
    // for the column; QtTest requires the two to match.
    const auto row = [](const char *name, Command c) { QTest::newRow(name) << c; };
    row("setLanguage", [](DC &d) { QVERIFY(!d.setLanguage(DC::LANGUAGE_ENGLISH)); });
    row("setWifiEnable", [](DC &d) { QVERIFY(!d.setWifiEnable(true)); });
    row("setWifiMode", [](DC &d) { QVERIFY(!d.setWifiMode(1)); });
    row("selectSIMCard", [](DC &d) { QVERIFY(!d.selectSIMCard('1')); });
    row("setRadioProtocol", [](DC &d) { QVERIFY(!d.setRadioProtocol("Zentrek")); });
    row("setRadioPower", [](DC &d) { QVERIFY(!d.setRadioPower(1)); });
    row("setRadioChannel", [](DC &d) { QVERIFY(!d.setRadioChannel("12")); });
    row("setRadioAirBaudRate", [](DC &d) { QVERIFY(!d.setRadioAirBaudRate(1)); });
    row("setRadioDataBaudRate", [](DC &d) { QVERIFY(!d.setRadioDataBaudRate(1)); });
    row("setRadioParam", [](DC &d) { QVERIFY(!d.setRadioParam("Zentrek", 1, "12", 1, 1)); });
    row("setRecordAction", [](DC &d) { QVERIFY(!d.setRecordAction(0, "5", 1, 2)); });
    row("setBaseAction", [](DC &d) { QVERIFY(!d.setBaseAction(0, "CMR")); });
    // From this row on the lambdas check no return value; only output and writes are compared.
    row("setEthernet(0)", [](DC &d) { d.setEthernet(0, "10.0.0.2", "10.0.0.1", "255.0.0.0", "80", "21"); });
    row("setEthernet(1)", [](DC &d) { d.setEthernet(1, "", "", "", "", ""); });
    row("setUsbMode", [](DC &d) { d.setUsbMode(1); });
    row("setTimeZone", [](DC &d) { d.setTimeZone(3); });
    row("setDifferDataStatus", [](DC &d) { d.setDifferDataStatus('0'); });
    row("setDataRecordStatus", [](DC &d) { d.setDataRecordStatus('1'); });
}

void tst_Unattached::commandsWriteNothing()
{
    QFETCH(Command, command);
    TestSupport::WriteRecorder writes;
    TestSupport::StdoutCapture out;
    // A QVERIFY that fails in the row's lambda returns from the lambda only, so the comparisons
    // below still run.
    command(*m_device);
    QCOMPARE(out.take(), QByteArray());
    QCOMPARE(writes.describe(), QStringList());
}

void tst_Unattached::actionsWithoutStaticFieldsStillGoOut()
{
    TestSupport::WriteRecorder writes;
    QVERIFY(m_device->setPowerSave(true));
    // The order counts too: 35=2 has to be recorded before 0=1.
    QCOMPARE(writes.describe(), QStringList({ "8005:35=2", "8005:0=1" }));
}

void tst_Unattached::queriesReadAsZeroFilled()
{
    // Zero-filled fields do not mean zero answers: the power source is 48, the time zone 14, and
    // the protocol list holds one empty string instead of being empty.
    QCOMPARE(m_device->getPowerSource(), 48);
    QCOMPARE(m_device->getElectricQuantity(), 0);
    QCOMPARE(int(m_device->getWorkMode()), 0);
    QVERIFY(m_device->getDeviceSN().isEmpty());
    QVERIFY(!m_device->getSingleBDS());
    QCOMPARE(int(m_device->getTimeZone()), 14);
    QCOMPARE(m_device->getDataLinkAvailab().size(), 7);
    QCOMPARE(m_device->getRadioProtocolAvailable(), QVariantList({ QString() }));
    QCOMPARE(m_device->getSolType(), DC::SOLUTION_NONE);
}

CORVANE_TEST_MAIN_APPLESS(tst_Unattached)

#include "tst_unattached.moc"
