/*
 * Calls the driver's functions with fakes in place of the bus and the chip, then compares the
 * recorded requests, the printed lines and the return values with literal expectations. The driver
 * keeps its state in the globals fd and g_qma6100, so init() resets them before each test. Most
 * tests call openBus() to skip the start sequence, prepare registers or samples, call the driver
 * and read the record. Failures are injected through failWhen, which is asked about a request and
 * makes it fail by returning true. Standard output is captured because the driver reports problems
 * by printing.
 */
#include "TestSupport.h"

#include "support_busscript.h"
#include "support_fakedevices.h"

#include "core/PanelDevices.h"
#include "drivers/qma6100.h"

#include <memory>

using HwTest::FakeAccelerometer;
using HwTest::FakeDevices;
using HwTest::Request;

// The accelerometer driver's real register sequences against a register-level model of the chip
// behind a fake I2C bus; waits are counted by the fake clock, never slept.
class tst_Qma6100 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initIdentifiesAndConfigures_data();
    void initIdentifiesAndConfigures();
    void initWithoutBus();
    void softResetWaitsForTheChip_data();
    void softResetWaitsForTheChip();
    void transferFailures_data();
    void transferFailures();
    void readRawXyz();
    void anymotionConfig_data();
    void anymotionConfig();
    void setRangeCodes();
    void modeAndPowerDown();
    void dieWaferAndDump();
    void readAccXyz();
    void dataReadyWait();
    void interruptHandler();
    void rawReadingFailuresSaidWhenTheyStartAndEnd_data();
    void rawReadingFailuresSaidWhenTheyStartAndEnd();
    void desktopPrintsEachRepeatedFailureOnce();

private:
    // A bus with a chip of the given id, opened and selected as qma6100_init leaves it, but
    // without running the init sequence.
    void openBus(std::uint8_t chipId = 0xFA);

    // init() makes both anew for each test. m_devices works through a plain pointer to m_chip, so
    // the chip has to outlive it.
    std::unique_ptr<FakeDevices> m_devices;
    std::unique_ptr<FakeAccelerometer> m_chip;
};

// The board's lines: every failure printed as it happens.
void tst_Qma6100::initTestCase()
{
    // The setting outlasts a test, so the tests that change it put it back to false through a
    // guard object.
    qma6100_print_failures_once(false);
}

void tst_Qma6100::init()
{
    // These globals belong to the driver and keep what the last test left. An old lsb_1g, for
    // example, would let the first call in readAccXyz() succeed.
    fd = -1;
    g_qma6100 = {};
    // The driver counts failed readings across calls. A run left open by an earlier test would
    // suppress the first message and falsify the count in the recovery line.
    qma6100_forget_failed_readings();
    m_chip.reset(new FakeAccelerometer(0xFA));
    m_devices.reset(new FakeDevices);
    m_devices->addDevice(PanelDevices::I2cBusPath);
    // Ownership stays with m_chip, so tests can change registers through it while the bus is using
    // the same chip.
    m_devices->attachChip(m_chip.get());
}

void tst_Qma6100::cleanup()
{
    // The bus goes first because it still points to the chip.
    m_devices.reset();
    m_chip.reset();
    fd = -1;
}

void tst_Qma6100::openBus(std::uint8_t chipId)
{
    // The id is what register 0x00 returns. It is set directly, as the driver's own identification
    // is not run here.
    m_chip->reg[0x00] = chipId;
    fd = DeviceIo::open(PanelDevices::I2cBusPath, PanelDevices::I2cBusOpenFlags);
    QVERIFY(fd >= 0);
    // The transfers select this address before they move bytes, and normally qma6100_init fills it
    // in. The range stays unset, so lsb_1g is 0 after openBus().
    g_qma6100.slave = QMA6100_SLAVE_ADDRESS;
    // Drops the open from the record, so a test's script starts with its own first transfer.
    m_devices->clear();
}

// The whole start sequence on the bus, register by register with its waits.
static const QStringList ConfigureScript = {
    // soft reset and its handshake
    "36<-b6", "wait 5", "36<-00", "wait 100",
    "11<-84", "wait 2", "read 11 x1",
    "33<-08", "wait 5", "read 33 x1", "wait 2",
    // configuration
    "4a<-20", "50<-51", "56<-01", "0f<-02",
    "10<-05", "11<-84", "4a<-28", "wait 5",
    "20<-05", "wait 5",
    "5f<-80", "wait 5", "5f<-00", "wait 5",
    // any-motion interrupt on map 0, enabled
    "read 18 x1", "read 1a x1", "read 1c x1", "read 2c x1", "2c<-00", "2e<-09", "30<-bf",
    "18<-07", "1a<-01",
};

void tst_Qma6100::initIdentifiesAndConfigures_data()
{
    QTest::addColumn<int>("chipId");
    QTest::addColumn<int>("result");
    // The result is 1 for a configured chip and 0 for one that answers with an id that is not
    // accepted; -1 is left for a bus that cannot be opened.
    QTest::newRow("0xFA accepted") << 0xFA << 1;
    QTest::newRow("0x95 accepted") << 0x95 << 1;
    QTest::newRow("0xA0 left unconfigured") << 0xA0 << 0;
}

void tst_Qma6100::initIdentifiesAndConfigures()
{
    QFETCH(int, chipId);
    QFETCH(int, result);
    m_chip->reg[0x00] = quint8(chipId);

    TestSupport::StdoutCapture out;
    QCOMPARE(qma6100_init(), result);
    const QByteArray printed = out.take();

    // 0x2 is O_RDWR: the bus is opened for reading and writing.
    QCOMPARE(m_devices->requests.first().describe(), QStringLiteral("open /dev/i2c-2 0x2"));
    // 0x702 sets the bus timeout in units of 10 ms, so 4 is 40 ms, and 0x701 sets two retries.
    // Both come before the first transfer, the read of the id.
    QStringList expected { "ioctl 0x702 4", "ioctl 0x701 2", "read 00 x1" };
    if (result == 1)
        expected += ConfigureScript;
    // In a script "36<-b6" writes 0xb6 to register 0x36, "read 2c x1" reads one byte from 0x2c and
    // "wait 5" is 5 ms. For a rejected chip the script ends after the id, which proves that
    // nothing was written to it.
    QCOMPARE(HwTest::busScript(*m_devices), expected);
    // Slave selection does not appear in the script, so it is checked on its own: the transfers
    // must go to 0x12.
    QVERIFY(HwTest::selectsAlways(*m_devices, 0x12));

    QCOMPARE(int(g_qma6100.slave), 0x12);
    QCOMPARE(int(g_qma6100.chip_id), chipId);
    // 2048 follows from range code 2, the "0f<-02" of the script. A rejected chip keeps 0, with
    // which qma6100_read_acc_xyz refuses to convert.
    QCOMPARE(g_qma6100.lsb_1g, result == 1 ? 2048 : 0);
    QCOMPARE(int(g_qma6100.layout), 0);
    // Layout 0 is the identity: each axis maps to itself with sign 1. It is set for a rejected
    // chip as well.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(int(g_qma6100.sign[i]), 1);
        QCOMPARE(int(g_qma6100.map[i]), i);
    }

    // The ret=1 is printed for a rejected chip too, so it is not the result of qma6100_init, which
    // is 0 there.
    QByteArray expectedOut = QByteArray("qma6100_chip_id =0x") + QByteArray::number(chipId, 16) + " ret=1\n";
    if (result == 1)
        expectedOut += "qma6100 find \n"
                       "qma6100_soft_resetconfirm read 0x11 = 0x84\n"
                       "confirm read 0x33 = 0xd\n"
                       "qma6100_anymotion_config 1\n"
                       "qma6100_anymotion_config 0x2c:00\n";
    QCOMPARE(printed, expectedOut);
}

void tst_Qma6100::initWithoutBus()
{
    // While it exists, this second set of devices receives the driver's open instead of the one
    // from init(), as its own record below shows.
    FakeDevices empty;     // no device present
    TestSupport::StdoutCapture out;
    QCOMPARE(qma6100_init(), -1);
    QCOMPARE(out.take(), QByteArray("open fd  failed\r\n"));
    // fd must stay negative after a failed open, and the record shows one attempt with no transfer
    // after it.
    QCOMPARE(fd, -1);
    QCOMPARE(empty.describe(), QStringList { "open /dev/i2c-2 0x2 -> fail" });
    QCOMPARE(g_qma6100.chip_id, quint8(0));
}

void tst_Qma6100::softResetWaitsForTheChip_data()
{
    QTest::addColumn<int>("modeWrites");    // writes of 0x84 to 0x11 before it reads back; -1 never
    QTest::addColumn<int>("statusReads");   // reads of 0x33 before the ready bits; -1 never
    QTest::addColumn<int>("modePasses");
    QTest::addColumn<int>("statusPasses");
    QTest::newRow("answers at once") << 1 << 1 << 1 << 1;
    QTest::newRow("slow chip") << 3 << 7 << 3 << 7;
    // Each of the two loops makes at most 102 passes. A chip that answers on the last one gives
    // the same counts as a chip that never answers, since both loops then run to their end.
    QTest::newRow("last chance") << 102 << 102 << 102 << 102;
    QTest::newRow("never answers") << -1 << -1 << 102 << 102;
}

void tst_Qma6100::softResetWaitsForTheChip()
{
    QFETCH(int, modeWrites);
    QFETCH(int, statusReads);
    QFETCH(int, modePasses);
    QFETCH(int, statusPasses);
    openBus();
    m_chip->modeSettleWrites = modeWrites;
    m_chip->statusSettleReads = statusReads;

    TestSupport::StdoutCapture out;
    // The result is 0 in each row, also when the chip never answers, so a caller cannot tell a
    // timeout from it.
    QCOMPARE(qma6100_soft_reset(), 0);
    const QByteArray printed = out.take();

    const QStringList script = HwTest::busScript(*m_devices);
    // A mode pass writes 0x84 again before it reads back, while the status loop writes 0x33 once
    // and then only repeats the read.
    QCOMPARE(script.count("11<-84"), modePasses);
    QCOMPARE(script.count("read 11 x1"), modePasses);
    QCOMPARE(script.count("read 33 x1"), statusPasses);
    QCOMPARE(script.count("33<-08"), 1);
    // The status passes only start after the mode passes are over.
    QVERIFY(script.lastIndexOf("read 11 x1") < script.indexOf("33<-08"));
    // Fixed waits of 5, 100 and 5 ms, plus 2 ms per pass of either loop. With one pass each that
    // is 114 ms; with 102 each it is 518 ms.
    QCOMPARE(m_devices->sleptMicroseconds, (5ul + 100 + 2ul * modePasses + 5 + 2ul * statusPasses) * 1000);
    QCOMPARE(printed.count("confirm read 0x11 = "), modePasses);
    QCOMPARE(printed.count("confirm read 0x33 = "), statusPasses);
    // The function's name is printed without a line end, so the first pass continues on the same
    // line.
    QVERIFY(printed.startsWith("qma6100_soft_resetconfirm read 0x11 = 0x"));
}

void tst_Qma6100::transferFailures_data()
{
    // A write has two steps that can fail, selecting the slave and sending the bytes. A read has
    // three: select, send the register pointer, fetch the bytes. Each has its own message.
    QTest::addColumn<bool>("readCall");     // qma6100_readreg, else qma6100_writereg
    QTest::addColumn<int>("failOp");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("write: select") << false << int(Request::Ioctl) << QByteArray("[qma6100_writereg]:> ioctl error\r\n");
    QTest::newRow("write: bytes") << false << int(Request::Write) << QByteArray("[qma6100_writereg]:> write reg error\r\n");
    QTest::newRow("read: select") << true << int(Request::Ioctl) << QByteArray("[qma6100_readreg]:> ioctl error\r\n");
    QTest::newRow("read: pointer") << true << int(Request::Write) << QByteArray("[qma6100_readreg]:> write reg error\r\n");
    QTest::newRow("read: bytes") << true << int(Request::Read) << QByteArray("[qma6100_readreg]:> read buf error\r\n");
}

void tst_Qma6100::transferFailures()
{
    QFETCH(bool, readCall);
    QFETCH(int, failOp);
    QFETCH(QByteArray, message);
    openBus();
    m_devices->failWhen = [failOp](const Request &r) { return r.op == failOp; };

    // 0xAA is a marker: it must still be there after a failed read, so callers keep their old
    // buffer contents.
    std::uint8_t buf[2] = { 0xAA, 0xAA };
    TestSupport::StdoutCapture out;
    const int result = readCall ? qma6100_readreg(0x01, buf, 2) : qma6100_writereg(0x20, 0x05);
    QCOMPARE(result, -1);
    QCOMPARE(out.take(), message);
    // Holds for a failed fetch too, where the register pointer did reach the chip: sending a
    // pointer does not count as a register write.
    QVERIFY(m_chip->writes.isEmpty());
    QCOMPARE(buf[0], std::uint8_t(0xAA));

    // Nothing is tried after the failed step.
    QCOMPARE(m_devices->requests.last().result, -1L);

    // The same transfer goes through once the bus behaves.
    m_devices->failWhen = nullptr;
    // The same fd is used again, so a failed transfer must not close the bus or leave the driver
    // in a state that needs a new init.
    QCOMPARE(readCall ? qma6100_readreg(0x01, buf, 2) : qma6100_writereg(0x20, 0x05), 1);
}

void tst_Qma6100::readRawXyz()
{
    openBus();
    // x: 0xFFFC (-4) is -1 count; y: 0x8000 is -8192; z: 0x7FFC is 8191.
    m_chip->setDataBytes(QByteArray::fromHex("fcff0080fc7f"));
    int xyz[3] = { 0, 0, 0 };
    QCOMPARE(qma6100_read_raw_xyz(xyz), 1);
    QCOMPARE(xyz[0], -1);
    QCOMPARE(xyz[1], -8192);
    QCOMPARE(xyz[2], 8191);
    // One transfer of six bytes fetches all three axes; separate reads could mix bytes of
    // different samples.
    QCOMPARE(HwTest::busScript(*m_devices), QStringList { "read 01 x6" });

    // A failed read leaves the sample as it was.
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };
    // The reading returns 0 on failure, not the -1 of qma6100_readreg, and the caller's previous
    // sample has to survive.
    int kept[3] = { 7, 8, 9 };
    TestSupport::StdoutCapture out;
    QCOMPARE(qma6100_read_raw_xyz(kept), 0);
    QCOMPARE(out.take(), QByteArray("[qma6100_readreg]:> read buf error\r\nread xyz error!!!\r\n"));
    QCOMPARE(kept[0], 7);
    QCOMPARE(kept[1], 8);
    QCOMPARE(kept[2], 9);
}

// Polled twice a second without the chip, the reading's failure is said when it starts, when its
// cause changes and, with the count, when a reading works again; not on each poll, in either
// build.
void tst_Qma6100::rawReadingFailuresSaidWhenTheyStartAndEnd()
{
    QFETCH(bool, once);
    openBus();
    qma6100_print_failures_once(once);
    // A failed QCOMPARE returns early, so a plain call at the end could be skipped and the later
    // tests would run with the wrong setting. The destructor runs on each way out.
    struct Restore { ~Restore() { qma6100_print_failures_once(false); } } restore;
    int xyz[3] = { 0, 0, 0 };
    // What `reads` readings print.
    const auto printedBy = [&xyz](int reads, int result) {
        TestSupport::StdoutCapture out;
        // QCOMPARE cannot be used in a lambda that returns a value, so a wrong result becomes a
        // text that matches none of the expectations.
        for (int poll = 0; poll < reads; ++poll)
            if (qma6100_read_raw_xyz(xyz) != result)
                return QByteArray("wrong result");
        return out.take();
    };
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Ioctl; };
    // Five failed polls print the cause and the summary line once.
    QCOMPARE(printedBy(5, 0), QByteArray("[qma6100_readreg]:> ioctl error\r\nread xyz error!!!\r\n"));
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };
    // A new cause is printed although no reading has worked in between. The count goes on: 5 + 2
    // makes the 7 in the recovery line below.
    QCOMPARE(printedBy(2, 0), QByteArray("[qma6100_readreg]:> read buf error\r\nread xyz error!!!\r\n"));

    m_devices->failWhen = nullptr;
    // The low byte comes first, so the values are 4, 8 and 12; without the two low bits they are
    // the counts 1, 2 and 3.
    m_chip->setDataBytes(QByteArray::fromHex("040008000c00"));
    QCOMPARE(printedBy(1, 1), QByteArray("read xyz error!!! (7 failed readings; reads work again)\r\n"));
    QCOMPARE(xyz[2], 3);
    // Only the first good reading after a run of failures says something.
    QCOMPARE(printedBy(3, 1), QByteArray());

    // A new run of failures is said again.
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Ioctl; };
    QCOMPARE(printedBy(3, 0), QByteArray("[qma6100_readreg]:> ioctl error\r\nread xyz error!!!\r\n"));
}

void tst_Qma6100::rawReadingFailuresSaidWhenTheyStartAndEnd_data()
{
    // Both settings must print the same here: this reporting does not depend on the once-only
    // switch.
    QTest::addColumn<bool>("once");
    QTest::newRow("board") << false;
    QTest::newRow("desktop") << true;
}

void tst_Qma6100::anymotionConfig_data()
{
    QTest::addColumn<int>("intMap");
    QTest::addColumn<int>("enable");
    QTest::addColumn<bool>("failReads");
    QTest::addColumn<QStringList>("writes");
    // Registers before: 0x18 = 0x40, 0x1A = 0x12, 0x1C = 0x33, 0x2C = 0x5A.
    const QStringList common { "2c<-5a", "2e<-09", "30<-bf" };
    // Bits are added to what was read, so the others survive: 0x40 with 0x07 gives 0x47, and 0x12
    // with 0x01 gives 0x13.
    QTest::newRow("enable on map 0") << 0 << 1 << false << (common + QStringList { "18<-47", "1a<-13" });
    // Bit 0 of 0x33 is set already, so the register is written back with the same value.
    QTest::newRow("enable on map 1") << 1 << 1 << false << (common + QStringList { "18<-47", "1c<-33" });
    // Map 2 has no register of its own: the interrupt is enabled in 0x18, but neither 0x1A nor
    // 0x1C is written.
    QTest::newRow("enable on map 2") << 2 << 1 << false << (common + QStringList { "18<-47" });
    // Disabling clears bit 0 in both map registers, whatever intMap says: 0x12 stays 0x12 and 0x33
    // becomes 0x32.
    QTest::newRow("disable") << 0 << 0 << false << (common + QStringList { "18<-40", "1a<-12", "1c<-32" });
    // Reads that fail count as 0.
    QTest::newRow("enable, reads failing") << 0 << 1 << true
                                           << QStringList { "2c<-00", "2e<-09", "30<-bf", "18<-07", "1a<-01" };
}

void tst_Qma6100::anymotionConfig()
{
    QFETCH(int, intMap);
    QFETCH(int, enable);
    QFETCH(bool, failReads);
    QFETCH(QStringList, writes);
    openBus();
    m_chip->reg[0x18] = 0x40;
    m_chip->reg[0x1A] = 0x12;
    m_chip->reg[0x1C] = 0x33;
    m_chip->reg[0x2C] = 0x5A;
    // Only reads fail, so the writes still reach the chip and can be compared. The function
    // returns 1 in this case too.
    if (failReads)
        m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };

    TestSupport::StdoutCapture out;
    QCOMPARE(qma6100_anymotion_config(intMap, enable), 1);
    const QByteArray printed = out.take();
    QVERIFY(printed.startsWith(QByteArray("qma6100_anymotion_config ") + QByteArray::number(enable) + "\n"));
    QVERIFY(printed.contains(failReads ? "qma6100_anymotion_config 0x2c:00\n" : "qma6100_anymotion_config 0x2c:5A\n"));

    QStringList written;
    // The chip's own list has just the writes that arrived, as pairs of register and value, and
    // leaves out the reads that busScript would show.
    for (const auto &w : m_chip->writes)
        written << QStringLiteral("%1<-%2").arg(w.first, 2, 16, QLatin1Char('0')).arg(w.second, 2, 16, QLatin1Char('0'));
    QCOMPARE(written, writes);
}

void tst_Qma6100::setRangeCodes()
{
    openBus();
    // Code 1 is not in the range table. It is still written to register 0x0F, and the scale
    // becomes the fallback of 4096.
    const int codes[][2] = { { 2, 2048 }, { 4, 1024 }, { 8, 512 }, { 0x0F, 256 }, { 1, 4096 } };
    for (const auto &row : codes) {
        QCOMPARE(qma6100_set_range(row[0]), 1);
        QCOMPARE(g_qma6100.lsb_1g, row[1]);
        QCOMPARE(int(m_chip->reg[0x0F]), row[0]);
    }
}

void tst_Qma6100::modeAndPowerDown()
{
    openBus();
    // Values are cut to 8 bits, so 0x1FF arrives as 0xFF, and the last two arguments are joined in
    // register 0x10: 0x30 with 0x05 gives 0x35.
    QCOMPARE(qma6100_set_mode_odr(1, 0x1FF, 0x30, 0x05), 1);
    // With a first argument of 0 the other three are ignored, and the only write is 0 to register
    // 0x11.
    QCOMPARE(qma6100_set_mode_odr(0, 0x12, 0x34, 0x56), 1);
    QCOMPARE(qma6100_power_down(), 1);
    QCOMPARE(HwTest::busScript(*m_devices), (QStringList { "11<-ff", "10<-35", "11<-00", "11<-87" }));
}

void tst_Qma6100::dieWaferAndDump()
{
    openBus();
    // The low byte is in 0x47 and the high byte in 0x48, so the printed id is 0x1234.
    m_chip->reg[0x47] = 0x34;
    m_chip->reg[0x48] = 0x12;
    m_chip->reg[0x5A] = 0x07;
    m_chip->reg[0x10] = 0x05;
    {
        TestSupport::StdoutCapture out;
        QCOMPARE(qma6100_die_wafe_id(), 1);
        QCOMPARE(out.take(), QByteArray("dieid =0x1234 wafe_id=0x7\n"));
    }
    QCOMPARE(HwTest::busScript(*m_devices), (QStringList { "read 47 x2", "read 5a x1" }));

    // A failed second read gives its result's low byte.
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };
    {
        TestSupport::StdoutCapture out;
        QCOMPARE(qma6100_die_wafe_id(), 0xFF);
    }
    m_devices->failWhen = nullptr;

    // Removes the failed reads from the record, so the count of 23 below belongs to the dump
    // alone.
    m_devices->clear();
    TestSupport::StdoutCapture out;
    QCOMPARE(qma6100_dump_reg(), 1);
    const QByteArray printed = out.take();
    QVERIFY(printed.startsWith("qma6100_dump_reg\n0xf = 0x0\n0x10 = 0x5\n"));
    QVERIFY(printed.endsWith("0x56 = 0x0\n"));
    // One heading line and 23 register lines, in step with the 23 reads counted next.
    QCOMPARE(printed.count('\n'), 24);
    QCOMPARE(HwTest::busScript(*m_devices).size(), 23);
}

// Counts to mm/s^2 at the configured range, through the axis map and signs.
void tst_Qma6100::readAccXyz()
{
    openBus();
    m_chip->queueSample(2048, -1024, 100);
    int out[3] = { 5, 5, 5 };
    // No range yet: no scale, nothing to divide by.
    QCOMPARE(qma6100_read_acc_xyz(out), 0);

    g_qma6100.lsb_1g = 2048;
    g_qma6100.sign[0] = 1;
    g_qma6100.sign[1] = -1;
    g_qma6100.sign[2] = 1;
    // The map goes from chip axis to output index, and the sign is indexed by the chip axis: chip
    // x lands in out[2], chip y in out[0] with its sign turned, and chip z in out[1].
    g_qma6100.map[0] = 2;
    g_qma6100.map[1] = 0;
    g_qma6100.map[2] = 1;
    QCOMPARE(qma6100_read_acc_xyz(out), 1);
    QCOMPARE(out[2], 9870);                 // chip x, 1 g
    // The division is done on whole numbers after the multiplication: 1024 * 9870 / 2048 is 4935,
    // and 100 * 9870 / 2048 is 481, with the fraction dropped.
    QCOMPARE(out[0], 1024 * 9870 / 2048);   // chip y, sign turned
    QCOMPARE(out[1], 100 * 9870 / 2048);    // chip z

    m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };
    TestSupport::StdoutCapture capture;
    QCOMPARE(qma6100_read_acc_xyz(out), 0);
}

// Reads until one axis reports new data (bit 0 of its low byte), then decodes that sample.
void tst_Qma6100::dataReadyWait()
{
    openBus();
    const QByteArray notReady = HwTest::axisBytes(1) + HwTest::axisBytes(2) + HwTest::axisBytes(3);
    QByteArray ready = HwTest::axisBytes(4) + HwTest::axisBytes(5) + HwTest::axisBytes(-6);
    // Byte 4 is the low byte of z, so one axis is enough to end the wait. Bit 0 is not part of the
    // count, which is why z still decodes as -6.
    ready[4] = char(ready.at(4) | 0x01);
    m_chip->queueRaw(notReady);
    m_chip->queueRaw(notReady);
    m_chip->queueRaw(ready);

    int xyz[3] = {};
    QCOMPARE(qma6100_drdy_read_raw_xyz(xyz), 1);
    // Two samples without the flag and the one that carries it.
    QCOMPARE(HwTest::busScript(*m_devices).count("read 01 x6"), 3);
    QCOMPARE(xyz[0], 4);
    QCOMPARE(xyz[1], 5);
    QCOMPARE(xyz[2], -6);

    // A failed read ends the wait with 0 instead of being retried. Without that, a missing chip
    // would hold the caller in the loop.
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };
    TestSupport::StdoutCapture out;
    QCOMPARE(qma6100_drdy_read_raw_xyz(xyz), 0);
    QVERIFY(out.take().endsWith("read xyz error!!!"));
}

void tst_Qma6100::interruptHandler()
{
    openBus();
    // No motion bit: nothing printed.
    m_chip->reg[0x09] = 0x08;
    {
        TestSupport::StdoutCapture out;
        qma6100_irq_hdlr();
        QCOMPARE(out.take(), QByteArray());
    }

    // The status is one read of the four registers from 0x09 on, printed in that order; bit 0 of
    // the first is enough to report motion.
    m_chip->reg[0x09] = 0x01;
    m_chip->reg[0x0A] = 0x02;
    m_chip->reg[0x0B] = 0x03;
    m_chip->reg[0x0C] = 0x04;
    // The expected figures use 0.488 mg per count: 1000 gives 488.0 and -2000 gives -976.0.
    // openBus() leaves lsb_1g at 0, so the handler's scale cannot come from there.
    m_chip->queueSample(1000, -2000, 0);
    {
        TestSupport::StdoutCapture out;
        qma6100_irq_hdlr();
        QCOMPARE(out.take(), QByteArray("any motion!\n"
                                        "irq [0x1 0x2 0x3 0x4]\n"
                                        "x:1000 y:-2000 z:0\r\n"
                                        "x:488.0mg y:-976.0mg z:0.0mg\r\n"));
    }

    // Ten failed status reads give up.
    m_devices->clear();
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };
    TestSupport::StdoutCapture out;
    qma6100_irq_hdlr();
    QVERIFY(out.take().endsWith("qma6100_irq_hdlr read status fail!\n"));
    // The attempts are bounded so that the handler returns even when the chip is gone.
    QCOMPARE(HwTest::busScript(*m_devices).count("fail read 09 x4"), 10);
}

// Without the chip every transfer fails the same way: a desktop build says each distinct line
// once, with a note, and goes on saying the lines it has not said yet.
void tst_Qma6100::desktopPrintsEachRepeatedFailureOnce()
{
    openBus();
    qma6100_print_failures_once(true);
    struct Restore { ~Restore() { qma6100_print_failures_once(false); } } restore;
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Read; };
    std::uint8_t value = 0;
    TestSupport::StdoutCapture out;
    // The switch affects only the printing: each call still returns -1.
    for (int poll = 0; poll < 4; ++poll)
        QCOMPARE(qma6100_readreg(0x11, &value, 1), -1);
    m_devices->failWhen = [](const Request &r) { return r.op == Request::Ioctl; };
    // The two functions alternate, so remembering only the last line would print eight times. The
    // driver has to remember each line it has said.
    for (int poll = 0; poll < 4; ++poll) {
        QCOMPARE(qma6100_readreg(0x11, &value, 1), -1);
        QCOMPARE(qma6100_writereg(0x11, 0x84), -1);
    }
    QCOMPARE(out.take(), QByteArray("[qma6100_readreg]:> read buf error (repeats; printed once on a desktop build)\r\n"
                                    "[qma6100_readreg]:> ioctl error (repeats; printed once on a desktop build)\r\n"
                                    "[qma6100_writereg]:> ioctl error (repeats; printed once on a desktop build)\r\n"));
    // The board build prints every one.
    qma6100_print_failures_once(false);
    // The ioctl line was already said above, yet it is printed twice here and without the note, so
    // the memory counts only while the switch is on.
    TestSupport::StdoutCapture board;
    QCOMPARE(qma6100_readreg(0x11, &value, 1), -1);
    QCOMPARE(qma6100_readreg(0x11, &value, 1), -1);
    QCOMPARE(board.take(), QByteArray("[qma6100_readreg]:> ioctl error\r\n"
                                      "[qma6100_readreg]:> ioctl error\r\n"));
}

// As this class is also defined in a .cpp file, its moc output is included after it.
CORVANE_TEST_MAIN_APPLESS(tst_Qma6100)
#include "tst_qma6100.moc"
