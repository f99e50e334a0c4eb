#include "TestSupport.h"

#include "support_fakedevices.h"
#include "support_panelfixture.h"

#include "core/PanelDevices.h"
#include "device/AttachedSegments.h"
#include "device/DeviceController.h"
#include "drivers/qma6100.h"

using HwTest::FakeAccelerometer;
using HwTest::FakeDevices;
using HwTest::Request;

// The device steps of the device controller's construction: which devices it opens in which
// order, the orientation probe, the screen switched on before the segments are attached, the
// messages for missing devices, and the closes on destruction.
class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    // The board's failure lines, each printed as it happens.
    void initTestCase() { qma6100_print_failures_once(false); }
    // Must stay first: it needs a process in which no segment was attached yet.
    void devicesComeBeforeSegments();
    void missingDevices_data();
    void missingDevices();
    void probe_data();
    void probe();
    void desktopKeepsRunning();
};

namespace {

// The requests on the panel's own devices (the I2C traffic of the driver and the waits left out).
QStringList panelRequests(const FakeDevices &devices)
{
    QStringList lines;
    for (const Request &r : devices.requests) {
        if (r.op == Request::Sleep || r.path == PanelDevices::I2cBusPath)
            continue;
        if (r.op == Request::Open && r.path == PanelDevices::I2cBusPath)
            continue;
        lines << r.describe();
    }
    return lines;
}

// Waits after the first sample read: the probe's own retries.
unsigned long probeWaitMs(const FakeDevices &devices)
{
    unsigned long us = 0;
    bool probing = false;
    for (const Request &r : devices.requests) {
        if (r.op == Request::Read && r.length == 6)
            probing = true;
        if (probing && r.op == Request::Sleep)
            us += r.microseconds;
    }
    return us / 1000;
}

} // namespace

// Start-up on the board: key device, LCD device, accelerometer presence and probe, then the
// screen goes on, and only then are the segments attached.
void tst_Startup::devicesComeBeforeSegments()
{
    QVERIFY(!AttachedSegments::isAttached(Layout::SegmentId::GnssInfo));
    FakeDevices devices;
    devices.addAllDevices();
    FakeAccelerometer chip;
    chip.queueSample(10, 20, -2000);
    devices.attachChip(&chip);
    HwTest::resetDriver();

    // Each LCD request with whether any segment was attached when it went out.
    QStringList lcdSeen;
    devices.observer = [&lcdSeen](const Request &r) {
        if (r.op != Request::Ioctl || r.path != PanelDevices::LcdPath)
            return;
        bool anyAttached = false;
        for (const Layout::Segment &s : Layout::SegmentTable)
            anyAttached = anyAttached || AttachedSegments::isAttached(s.id);
        lcdSeen << QStringLiteral("0x%1 %2").arg(r.request, 0, 16).arg(anyAttached ? "attached" : "detached");
    };

    TestSupport::StdoutCapture out;
    auto device = std::make_unique<DeviceController>();
    const QByteArray printed = out.take();
    devices.observer = nullptr;

    QCOMPARE(lcdSeen, (QStringList { "0x40044952 detached", "0x40044953 detached" }));
    for (const Layout::Segment &s : Layout::SegmentTable)
        QVERIFY2(AttachedSegments::isAttached(s.id), s.name);

    QCOMPARE(panelRequests(devices), (QStringList {
        "open /dev/tarnix_key 0x2",
        "open /dev/FB_SPI 0x802",
        "open /dev/tarnix_acc 0x800",
        "ioctl /dev/FB_SPI 0x40044952 0",
        "ioctl /dev/FB_SPI 0x40044953 0",
    }));
    // The driver is brought up between the presence device and the direction request.
    const QStringList all = devices.describe();
    QVERIFY(all.indexOf("open /dev/i2c-2 0x2") > all.indexOf("open /dev/tarnix_acc 0x800"));
    QVERIFY(all.indexOf("open /dev/i2c-2 0x2") < all.indexOf("ioctl /dev/FB_SPI 0x40044952 0"));
    QCOMPARE(device->orientation(), quint8(0));
    QVERIFY(printed.startsWith("Init\r\nqma6100_chip_id =0xfa ret=1\nqma6100 find \n"));
    QVERIFY(!printed.contains("fail"));

    devices.clear();
    device.reset();
    QCOMPARE(devices.describe(), (QStringList { "close /dev/FB_SPI", "close /dev/tarnix_key",
                                                "close /dev/tarnix_acc" }));
}

void tst_Startup::missingDevices_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QByteArray>("printed");    // construction output, without the driver's lines
    QTest::addColumn<QStringList>("closes");
    const QString key = PanelDevices::KeyPath, lcd = PanelDevices::LcdPath,
                  acc = PanelDevices::AccPresencePath, bus = PanelDevices::I2cBusPath;
    QTest::newRow("no key device")
        << QStringList { lcd, acc, bus }
        << QByteArray("Init\r\nOpen tarnix_key device fail!!\r\n")
        << QStringList { "close /dev/FB_SPI", "close /dev/tarnix_acc" };
    QTest::newRow("no LCD device")
        << QStringList { key, acc, bus }
        << QByteArray("Init\r\nOpen LCD device fail!!\r\n"
                      "screenControlDirection can not change LCD Directio\r\n"
                      "screenOn can not off LCD\r\n")
        << QStringList { "close /dev/tarnix_key", "close /dev/tarnix_acc" };
    QTest::newRow("no accelerometer")
        << QStringList { key, lcd, bus }
        << QByteArray("Init\r\nError:can't open ACC device!\n")
        << QStringList { "close /dev/FB_SPI", "close /dev/tarnix_key" };
    QTest::newRow("no devices at all")
        << QStringList()
        << QByteArray("Init\r\nOpen tarnix_key device fail!!\r\nOpen LCD device fail!!\r\n"
                      "Error:can't open ACC device!\nscreenOn can not off LCD\r\n")
        << QStringList();
}

void tst_Startup::missingDevices()
{
    QFETCH(QStringList, present);
    QFETCH(QByteArray, printed);
    QFETCH(QStringList, closes);
    FakeDevices devices;
    for (const QString &p : present)
        devices.addDevice(p.toLatin1());
    FakeAccelerometer chip;
    chip.queueSample(10, 20, 2000);
    devices.attachChip(&chip);
    HwTest::resetDriver();

    TestSupport::StdoutCapture out;
    auto device = std::make_unique<DeviceController>();
    QByteArray got = out.take();
    // Drop the driver's own lines (chip id, reset handshake, interrupt set-up).
    QByteArray withoutDriver;
    for (const QByteArray &line : got.split('\n')) {
        if (line.startsWith("qma6100") || line.startsWith("confirm"))
            continue;
        withoutDriver += line + '\n';
    }
    withoutDriver.chop(1);
    QCOMPARE(withoutDriver, printed);

    // The probe runs only with the presence device.
    const bool probed = present.contains(PanelDevices::AccPresencePath);
    QCOMPARE(devices.describe().contains("open /dev/i2c-2 0x2"), probed);
    // Every request on a missing device went to descriptor -1 and failed.
    for (const Request &r : devices.requests) {
        if (r.op == Request::Ioctl && r.path.isEmpty())
            QCOMPARE(r.result, -1L);
    }

    devices.clear();
    device.reset();
    QCOMPARE(devices.describe(), closes);
}

void tst_Startup::probe_data()
{
    QTest::addColumn<QVector<QVector<int>>>("samples");     // one x, y, z per read
    QTest::addColumn<bool>("failReads");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QStringList>("direction");             // LCD requests before the screen-on
    QTest::addColumn<int>("waitMs");
    using S = QVector<QVector<int>>;
    QTest::newRow("upside down") << S { { 10, 20, -2000 } } << false << 0
                                 << QStringList { "ioctl /dev/FB_SPI 0x40044952 0" } << 0;
    QTest::newRow("upright") << S { { 10, 20, 2000 } } << false << 1
                             << QStringList { "ioctl /dev/FB_SPI 0x40044951 0" } << 0;
    QTest::newRow("lying flat: flag kept, direction sent") << S { { 10, 20, 100 } } << false << 1
                             << QStringList { "ioctl /dev/FB_SPI 0x40044951 0" } << 0;
    QTest::newRow("y 0 on all five") << S { { 10, 0, -2000 } } << false << 1 << QStringList() << 500;
    QTest::newRow("z 0, y 0, then a reading") << S { { 1, 1, 0 }, { 1, 0, -500 }, { 1, 2, -500 } }
                                              << false << 0
                                              << QStringList { "ioctl /dev/FB_SPI 0x40044952 0" } << 200;
    QTest::newRow("the fifth attempt") << S { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 5, -900 } }
                                       << false << 0
                                       << QStringList { "ioctl /dev/FB_SPI 0x40044952 0" } << 400;
    QTest::newRow("every read fails") << S { { 10, 20, -2000 } } << true << 1 << QStringList() << 500;
}

void tst_Startup::probe()
{
    QFETCH(QVector<QVector<int>>, samples);
    QFETCH(bool, failReads);
    QFETCH(int, flag);
    QFETCH(QStringList, direction);
    QFETCH(int, waitMs);
    FakeDevices devices;
    devices.addAllDevices();
    FakeAccelerometer chip;
    for (const QVector<int> &s : samples)
        chip.queueSample(s[0], s[1], s[2]);
    devices.attachChip(&chip);
    if (failReads)
        devices.failWhen = [](const Request &r) { return r.op == Request::Read && r.length == 6; };
    HwTest::resetDriver();

    TestSupport::StdoutCapture out;
    auto device = std::make_unique<DeviceController>();
    const QByteArray printed = out.take();

    QCOMPARE(int(device->orientation()), flag);
    QStringList lcd = devices.describeDevice(PanelDevices::LcdPath);
    QCOMPARE(lcd.takeLast(), QStringLiteral("ioctl /dev/FB_SPI 0x40044953 0"));
    lcd.removeFirst();  // the open
    QCOMPARE(lcd, direction);
    QCOMPARE(int(probeWaitMs(devices)), waitMs);
    // Five failed readings in a row are one run of failures: said once.
    QCOMPARE(printed.count("read xyz error!!!"), failReads ? 1 : 0);
}

// Without any of the board's devices the controller still comes up, reports each missing device
// once, does not wait for an accelerometer, and its periodic operations fail quietly but keep
// going: the accelerometer's failed readings are said once, not at every poll.
void tst_Startup::desktopKeepsRunning()
{
    FakeDevices devices;
    HwTest::resetDriver();
    TestSupport::StdoutCapture out;
    DeviceController device;
    out.take();
    QCOMPARE(devices.sleptMicroseconds, 0ul);

    devices.clear();
    TestSupport::StdoutCapture again;
    device.controlACC();
    device.controlACC();
    device.feedWatchdog();
    device.contolLCDdisplay();
    const QByteArray printed = again.take();
    QCOMPARE(printed, QByteArray("[qma6100_readreg]:> ioctl error\r\nread xyz error!!!\r\n"));
    QCOMPARE(device.orientation(), quint8(1));
    // Nothing went to the LCD: the reads failed before any direction was sent.
    QCOMPARE(devices.describe(), (QStringList { "ioctl  0x706 0 -> fail", "ioctl  0x706 0 -> fail" }));
}

CORVANE_TEST_MAIN_APPLESS(tst_Startup)
#include "tst_startup.moc"
