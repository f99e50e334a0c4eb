/*
 * Drives one DeviceController against shared segments: a test stores known bytes with putRaw,
 * putNumber or putText, calls the getters and compares what they return. The segments are set up
 * once before the controller is built, then zeroed before each test function and each data row, so
 * a test states only the fields it cares about and the rest read as zero. Satellite counting is
 * also checked without a segment, by handing StatusCodes::countUsedSatellites a callback that
 * makes up the entries. A last test writes nothing at all and fixes what the getters return for
 * zeroed memory.
 */
#include "TestSupport.h"
#include "support_segments.h"

#include "core/StatusCodes.h"
#include "device/DeviceController.h"

#include <climits>
#include <memory>

using DC = DeviceController;
using namespace DeviceTest;

// Registers the enumeration with the meta-type system, which the data column "type" needs to store
// it and QFETCH to read it back.
Q_DECLARE_METATYPE(DC::SolutionType)

// The status queries against real segments: each reads its field afresh and maps it as the pages
// expect, whatever the main service left there.
class tst_Status : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void solutionCodes_data();
    void solutionCodes();
    void satelliteTable_data();
    void satelliteTable();
    void satelliteWalkStopsAtTheTableEndAndCountsWrap();
    void switchesAreOnOnlyForTheirCharacter_data();
    void switchesAreOnOnlyForTheirCharacter();
    void rawBytesAndNumbersPassUnchanged();
    void everyByteOfACodeFieldReachesQmlAsItsValue_data();
    void everyByteOfACodeFieldReachesQmlAsItsValue();
    void setStatusBytesStoreOneByteWithoutFlag();
    void singleBdsSerialNumbers_data();
    void singleBdsSerialNumbers();
    void storedTextsEndAtTheirFieldWithoutNul();
    void zeroFilledSegments();

private:
    // One controller serves the whole run, so the expectations hold only if its getters read the
    // segment again on each call.
    std::unique_ptr<DC> m_device;
};

// Runs once. The segments come first, so that the controller is not constructed before they exist.
void tst_Status::initTestCase()
{
    freshSegments();
    m_device.reset(new DC);
}

// QTest calls this before each test function and again before each data row, so no row sees bytes
// left by the one before. satelliteTable relies on it too: the entry behind the last one written
// has a valid field of 0 and so ends the table.
void tst_Status::init()
{
    zeroAllSegments();
}

void tst_Status::solutionCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<char>("solFixFlag");
    QTest::addColumn<DC::SolutionType>("type");

    // Adds one row per code. The flag is printed as a number in the row name, so code 10 with '1'
    // is the row "10/49" and code 42 with '\0' is "42/0".
    const auto rows = [](std::initializer_list<int> codes, char flag, DC::SolutionType type) {
        for (int c : codes)
            QTest::addRow("%d/%d", c, flag) << c << flag << type;
    };
    rows({ 10, 11, 12 }, '1', DC::SOLUTION_SINGLE);
    rows({ 20, 21, 22, 60, 61, 62 }, '1', DC::SOLUTION_DIF);
    rows({ 30 }, '1', DC::SOLUTION_PPP);
    rows({ 31 }, '1', DC::SOLUTION_PPP_CONVERGING);
    rows({ 40, 43, 44, 45, 46 }, '0', DC::SOLUTION_FIX);
    rows({ 50, 51, 52, 53, 54, 55, 63, 64 }, '1', DC::SOLUTION_FLOAT);
    rows({ 70 }, '0', DC::SOLUTION_BASE);
    // SolFixFlag decides only 42 and 47: '0' float, anything else fixed.
    rows({ 42, 47 }, '0', DC::SOLUTION_FLOAT);
    rows({ 42, 47 }, '1', DC::SOLUTION_FIX);
    rows({ 42, 47 }, '\0', DC::SOLUTION_FIX);
    rows({ 40 }, '0', DC::SOLUTION_FIX);        // the flag decides no other code
    // The same codes stand above with '1'; with '0' they must still be float.
    rows({ 50, 63 }, '0', DC::SOLUTION_FLOAT);
    // The gaps between the known codes, down to the neighbours of each group. -10 and -40 are
    // known codes with the sign turned, so a mapping that dropped the sign would fail here, and
    // the int extremes must fall through to NONE as well.
    rows({ 0, 1, 9, 13, 19, 23, 29, 32, 39, 41, 48, 49, 56, 57, 58, 59, 65, 66, 67, 68, 69, 71,
           100, -10, -40, INT_MIN, INT_MAX },
         '0', DC::SOLUTION_NONE);
}

void tst_Status::solutionCodes()
{
    QFETCH(int, code);
    QFETCH(char, solFixFlag);
    QFETCH(DC::SolutionType, type);

    putNumber<qint32>(Layout::SolutionStatus, code);
    putRaw(Layout::SolFixFlag, QByteArray(1, solFixFlag));
    QCOMPARE(m_device->getSolType(), type);
}

namespace {

// One entry of the satellite table as a test row describes it. The rows below show the two numbers
// are judged differently: a valid field of 7 or -1 keeps the walk going, while a used field of 2
// or 255 does not count.
struct Sat
{
    qint32 valid;
    QByteArray system;      // stored as given: a text of 36 bytes has no NUL
    quint8 used;
};

// Writes the entries from index 0 and leaves the rest of the table as it was. A name shorter than
// 36 bytes gets one NUL behind it; a longer one is cut to 36, so the test data itself cannot spill
// out of the name into the next field.
void putSatellites(const QVector<Sat> &sats)
{
    for (int i = 0; i < sats.size(); ++i) {
        putNumber<qint32>(Layout::satelliteField(Layout::SatEntryValid, i), sats[i].valid);
        putRaw(Layout::satelliteField(Layout::SatSystem, i),
               sats[i].system.size() < 36 ? sats[i].system + '\0' : sats[i].system.left(36));
        putNumber<quint8>(Layout::satelliteField(Layout::SatUsed, i), sats[i].used);
    }
}

// Puts the seven counters into one list, in the order of the "expected" column, so that a single
// QCOMPARE checks them all and a count landing in the wrong system shows up.
QVector<int> counts(const DC::stSVSol &s)
{
    return { s.gpsNum, s.gloNum, s.bdsNum, s.galNum, s.qzssNum, s.sbasNum, s.irnssNum };
}

} // namespace

// Has to stand outside the unnamed namespace, because the macro specialises a Qt template at
// global scope; it must also come before the first addColumn that uses the type.
Q_DECLARE_METATYPE(QVector<Sat>)

void tst_Status::satelliteTable_data()
{
    QTest::addColumn<QVector<Sat>>("sats");
    QTest::addColumn<QVector<int>>("expected");     // gps glo bds gal qzss sbas irnss

    QTest::newRow("every counted system")
            << QVector<Sat> { { 1, "GPS", 1 }, { 1, "GLONASS", 1 }, { 1, "BDS", 1 },
                              { 1, "GALILEO", 1 }, { 1, "QZSS", 1 }, { 1, "GPS", 1 } }
            << QVector<int> { 2, 1, 1, 1, 1, 0, 0 };
    // 7 and -1 are not zero, so both BDS entries count. The 0 in the fourth entry ends the walk,
    // and the valid GPS and GLONASS entries behind it are not reached: one GPS, two BDS.
    QTest::newRow("first invalid entry ends the table")
            << QVector<Sat> { { 1, "GPS", 1 }, { 7, "BDS", 1 }, { -1, "BDS", 1 }, { 0, "GPS", 1 },
                              { 1, "GPS", 1 }, { 1, "GLONASS", 1 } }
            << QVector<int> { 1, 0, 2, 0, 0, 0, 0 };
    // Case, a trailing space and an extra digit each make a name unknown, and "SBAS" and "IRNSS"
    // raise no counter although the result has fields for them. QZSS stands last to show that an
    // unknown or empty name is skipped and does not end the walk.
    QTest::newRow("names match exactly")
            << QVector<Sat> { { 1, "gps", 1 }, { 1, "SBAS", 1 }, { 1, "IRNSS", 1 },
                              { 1, "GPS ", 1 }, { 1, "BDS2", 1 }, { 1, "", 1 }, { 1, "QZSS", 1 } }
            << QVector<int> { 0, 0, 0, 0, 1, 0, 0 };
    QTest::newRow("only SatUsed 1 counts")
            << QVector<Sat> { { 1, "GPS", 0 }, { 1, "GPS", 2 }, { 1, "GPS", 255 }, { 1, "GPS", 1 } }
            << QVector<int> { 1, 0, 0, 0, 0, 0, 0 };
    // A system name filling its 36 bytes without NUL is read up to its width, never into SatUsed.
    QTest::newRow("system text without NUL")
            << QVector<Sat> { { 1, QByteArray("GPS").leftJustified(36, 'X'), 1 }, { 1, "GALILEO", 1 } }
            << QVector<int> { 0, 0, 0, 1, 0, 0, 0 };

    // With no invalid entry, only the table size can stop the walk. The single GPS at index 99
    // proves that the last entry is still read: 99 GLONASS and 1 GPS.
    QVector<Sat> full(Layout::SatelliteEntryCount, Sat { 1, "GLONASS", 1 });
    full[99] = Sat { 1, "GPS", 1 };
    QTest::newRow("all 100 entries valid") << full << QVector<int> { 1, 99, 0, 0, 0, 0, 0 };
    QTest::newRow("empty table") << QVector<Sat> {} << QVector<int> { 0, 0, 0, 0, 0, 0, 0 };
}

void tst_Status::satelliteTable()
{
    QFETCH(QVector<Sat>, sats);
    QFETCH(QVector<int>, expected);

    putSatellites(sats);
    QCOMPARE(counts(m_device->getAllSolSV()), expected);
}

// Calls the counting rule directly, because a result read from the segment cannot tell which
// entries were asked for, and the table has no room for 300 of them.
void tst_Status::satelliteWalkStopsAtTheTableEndAndCountsWrap()
{
    // With every entry valid the walk asks for entries 0..99 and for none beyond.
    int highest = -1;
    // Records the highest index asked for. It captures the variable by reference, so highest is
    // set back to -1 before the second walk is measured.
    auto gps = [&highest](int i) {
        highest = qMax(highest, i);
        StatusCodes::SatelliteEntry e;
        e.valid = 1;
        e.system = "GPS";
        e.used = 1;
        return e;
    };
    // The result is indexed by system: the checks here read GPS at 0 and BDS at 2.
    auto c = StatusCodes::countUsedSatellites(Layout::SatelliteEntryCount, gps);
    QCOMPARE(highest, 99);
    QCOMPARE(int(c[0]), 100);

    // The entry that ends the table is the last one asked for.
    highest = -1;
    // Entries 0, 1 and 2 are valid and count. Entry 3 is asked for, turns out invalid and ends the
    // walk, so the highest index is 3 and the count is 3 as well.
    c = StatusCodes::countUsedSatellites(100, [&highest](int i) {
        highest = qMax(highest, i);
        StatusCodes::SatelliteEntry e;
        e.valid = i < 3 ? 1 : 0;
        e.system = "BDS";
        e.used = 1;
        return e;
    });
    QCOMPARE(highest, 3);
    QCOMPARE(int(c[2]), 3);

    // Each count is one byte: 300 used satellites of one system count as 44.
    c = StatusCodes::countUsedSatellites(300, gps);
    QCOMPARE(int(c[0]), 300 % 256);
    // The wrap must not carry into the counter next to it.
    for (std::size_t i = 1; i < c.size(); ++i)
        QCOMPARE(int(c[i]), 0);
}

void tst_Status::switchesAreOnOnlyForTheirCharacter_data()
{
    QTest::addColumn<char>("stored");
    // Beside the digits the fields use, this tries a letter, a zero byte and 0xff. The cast to
    // quint8 keeps the row name at "0xff", where a signed char would be widened to a negative int.
    for (char c : { '1', '0', '2', 'Y', '\0', '\xff' })
        QTest::addRow("0x%02x", quint8(c)) << c;
}

void tst_Status::switchesAreOnOnlyForTheirCharacter()
{
    QFETCH(char, stored);
    const QByteArray b(1, stored);
    // All seven fields get the same byte, so one row checks each switch against its own "on"
    // character.
    for (const Layout::Field *f : { &Layout::BtEnable, &Layout::BtConnected, &Layout::GprsEnable,
                                    &Layout::RadioEnable, &Layout::SafeFlag, &Layout::EthDhcp,
                                    &Layout::WifiConnectStatus })
        putRaw(*f, b);

    QCOMPARE(m_device->isBTEnable(), stored == '1');
    QCOMPARE(m_device->isBTConnected(), stored == '1');
    QCOMPARE(m_device->isGPRSEnable(), stored == '1');
    QCOMPARE(m_device->isRadioEnabled(), stored == '1');
    QCOMPARE(m_device->getSafeFlag(), stored == '1');
    // Wi-Fi counts as connected at '2', not at '1' like the switches above.
    QCOMPARE(m_device->isWifiConnected(), stored == '2');
    // DHCP is on for every value but '0'.
    QCOMPARE(m_device->getDHCPstatus(), stored != '0');
}

void tst_Status::rawBytesAndNumbersPassUnchanged()
{
    // Distinct values in every field, so a getter reading its neighbour fails.
    putRaw(Layout::PowerSource, "1");
    putNumber<float>(Layout::BatteryVoltage, 7.25f);
    putNumber<qint32>(Layout::ElectricQuantity, -3);
    putNumber<float>(Layout::ExtPowerVoltage, 12.5f);
    putNumber<float>(Layout::TotalCapacity, 7812.5f);
    putNumber<float>(Layout::FreeCapacity, 1024.75f);
    putNumber<float>(Layout::MainTemperature, -12.5f);
    putNumber<float>(Layout::OemTemperature, 48.25f);
    putRaw(Layout::DifferDataStatus, "2");
    putRaw(Layout::DataRecordStatus, "1");
    putRaw(Layout::UsbDiskStatus, "\x7f");
    putNumber<qint32>(Layout::SvCount, 41);
    putNumber<qint32>(Layout::SolutionSvCount, 23);
    putRaw(Layout::NtripServerStatus, "4");
    putRaw(Layout::BtMode, "\x05");
    // 0xc8 is above 127: a getter that passed it through a signed char would return -56 instead of
    // 200.
    putRaw(Layout::WifiSignalLevel, "\xc8");
    putRaw(Layout::WifiConnectStatus, "1");
    putRaw(Layout::GprsStatus, "2");
    putRaw(Layout::GprsSignalLevel, "5");

    // The getter returns the character code, not the digit: the stored "1" arrives as 49.
    QCOMPARE(m_device->getPowerSource(), 49);
    QCOMPARE(m_device->getBatterrVoltage(), 7.25f);
    QCOMPARE(m_device->getElectricQuantity(), -3);
    QCOMPARE(m_device->getExtPowerVoltage(), 12.5f);
    QCOMPARE(m_device->getTotalCapacity(), 7812.5f);
    QCOMPARE(m_device->getFreeCapacity(), 1024.75f);
    QCOMPARE(m_device->getMainTemperatrue(), -12.5f);
    QCOMPARE(m_device->getOEMTemperatrue(), 48.25f);
    QCOMPARE(int(m_device->getDifferDataStatus()), int('2'));
    QCOMPARE(int(m_device->getDataRecordStatus()), int('1'));
    QCOMPARE(int(m_device->getUSBDiskStatus()), 0x7f);
    QCOMPARE(m_device->getSVNum(), 41);
    QCOMPARE(m_device->getSolSVNum(), 23);
    QCOMPARE(int(m_device->getNtripServerStatus()), int('4'));
    QCOMPARE(int(m_device->getBTMode()), 5);
    QCOMPARE(int(m_device->getWifiSignalLevel()), 0xc8);
    QCOMPARE(int(m_device->getWifiConnectStatus()), int('1'));
    QVERIFY(!m_device->isWifiConnected());
    QCOMPARE(int(m_device->getGPRSStatus()), int('2'));
    QCOMPARE(int(m_device->getGPRSSignalLevel()), int('5'));

    // The battery icon compares with 48.
    putRaw(Layout::PowerSource, "0");
    QCOMPARE(m_device->getPowerSource(), 48);
}

void tst_Status::everyByteOfACodeFieldReachesQmlAsItsValue_data()
{
    // Getter and field are given by name, since the test finds the one through the meta-object and
    // the other through Layout::fieldByName.
    QTest::addColumn<QByteArray>("getter");
    QTest::addColumn<QByteArray>("fieldName");
    QTest::newRow("work mode") << QByteArray("getWorkMode") << QByteArray("WorkMode");
    QTest::newRow("data link") << QByteArray("getDataLink") << QByteArray("DataLink");
    QTest::newRow("language") << QByteArray("getLanguage") << QByteArray("Language");
}

// The getters return the stored byte as their enumeration, and QML calls them through the
// meta-object, which copies the result as that type: every byte another process can leave there
// must be a value of the type (the sanitizer build stops at one that is not).
void tst_Status::everyByteOfACodeFieldReachesQmlAsItsValue()
{
    QFETCH(QByteArray, getter);
    QFETCH(QByteArray, fieldName);
    const Layout::Field *field = Layout::fieldByName(fieldName.constData());
    QVERIFY(field);
    const QMetaObject *meta = m_device->metaObject();
    // indexOfMethod wants the full signature, hence the added "()". It returns -1 when the method
    // is not known to the meta-object, which is also when QML could not call it.
    const int index = meta->indexOfMethod(getter + "()");
    QVERIFY(index >= 0);
    const QMetaMethod method = meta->method(index);
    for (int byte = 0; byte < 256; ++byte) {
        putRaw(*field, QByteArray(1, char(byte)));
        // Starts at a value no byte can give, so a call that left the result unwritten fails even
        // for byte 0.
        int result = -1;    // the enumerations are int-sized
        // The return argument must carry the type name the method declares, or the call is
        // refused; it therefore comes from the method itself, while the storage is a plain int. A
        // direct connection is needed because a queued call cannot return a value.
        QVERIFY(method.invoke(m_device.get(), Qt::DirectConnection,
                              QGenericReturnArgument(method.typeName(), &result)));
        QCOMPARE(result, byte);
    }
}

void tst_Status::setStatusBytesStoreOneByteWithoutFlag()
{
    // Created before the setters, so that it sees their writes. The list compared below must hold
    // exactly one entry per setter: an extra write, such as a changed flag, would make it longer.
    TestSupport::WriteRecorder writes;
    m_device->setDifferDataStatus('0');
    m_device->setDataRecordStatus('1');
    QCOMPARE(writes.describe(), QStringList({ "2002:45=0", "2002:46=1" }));
    QCOMPARE(int(m_device->getDifferDataStatus()), int('0'));
    QCOMPARE(int(m_device->getDataRecordStatus()), int('1'));
}

void tst_Status::singleBdsSerialNumbers_data()
{
    // The rows pass a length because QByteArray would otherwise stop at the first NUL and lose the
    // bytes behind it. What decides is "56" as the 8th and 9th character: in "AB12C3D56789" seven
    // characters stand before it, while "56CDEFG00056" has "00" there. In the stale row the raw
    // bytes 8 and 9 are "56", but the text ends after "ABC".
    QTest::addColumn<QByteArray>("stored");     // raw bytes at DeviceSN
    QTest::addColumn<bool>("singleBds");

    QTest::newRow("56 at the 8th and 9th") << QByteArray("AB12C3D56789\0", 13) << true;
    QTest::newRow("exactly 9 characters") << QByteArray("0000000" "56\0", 10) << true;
    QTest::newRow("65") << QByteArray("ABCDEFG65XYZ\0", 13) << false;
    QTest::newRow("56 elsewhere") << QByteArray("56CDEFG00056\0", 13) << false;
    QTest::newRow("8 characters") << QByteArray("ABCDEFG5\0", 9) << false;
    // A short serial number with stale bytes after its NUL that would read as 56.
    QTest::newRow("short, stale 56 behind the NUL") << QByteArray("ABC\0XYZ56", 9) << false;
    QTest::newRow("empty") << QByteArray("\0", 1) << false;
}

void tst_Status::singleBdsSerialNumbers()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, singleBds);
    putRaw(Layout::DeviceSN, stored);
    QCOMPARE(m_device->getSingleBDS(), singleBds);
}

void tst_Status::storedTextsEndAtTheirFieldWithoutNul()
{
    // Each field filled to its width without NUL, the next field right behind it.
    putRaw(Layout::EthIP, "192.168.100.1011");
    putRaw(Layout::EthMask, QByteArray("255.255.255.0\0", 14));
    // Six characters fill this field. A read that ran on would pick up the "21" of the FTP port
    // and give "12345621".
    putRaw(Layout::EthHttpPort, "123456");
    putRaw(Layout::EthFtpPort, QByteArray("21\0", 3));
    putRaw(Layout::OemVersion, QByteArray(33, 'V'));
    putText(Layout::FirmwareVersion, "FW-2.1");
    // The literal is split because a hex escape takes in every hex digit that follows, and the "b"
    // of "bung" is one.
    putText(Layout::WifiSSID, "Feld-\xc3\xbc" "bung");
    putText(Layout::DeviceSN, "SN0123456");

    QCOMPARE(m_device->getEthIP(), QStringLiteral("192.168.100.1011"));
    QCOMPARE(m_device->getEthMask(), QStringLiteral("255.255.255.0"));
    QCOMPARE(m_device->getEthHttpPort(), QStringLiteral("123456"));
    QCOMPARE(m_device->getEthFtpPort(), QStringLiteral("21"));
    QCOMPARE(m_device->getOEMVersion(), QString(33, QLatin1Char('V')));
    QCOMPARE(m_device->getFirmwareVersion(), QStringLiteral("FW-2.1"));
    QCOMPARE(m_device->getWifiSSID(), QString::fromUtf8("Feld-\xc3\xbc" "bung"));
    QCOMPARE(m_device->getDeviceSN(), QStringLiteral("SN0123456"));

    // A text running to the end of the segment stops there.
    putRaw(Layout::WifiIP, QByteArray(Layout::WifiIP.width, '7'));
    QCOMPARE(m_device->getWifiIP().size(), Layout::WifiIP.width);
}

// Writes nothing itself; init() has already zeroed the segments. This fixes what the pages get
// before any value is stored: complete texts such as "0.000", not empty ones, for the numbers, and
// empty texts for the stored strings.
void tst_Status::zeroFilledSegments()
{
    QCOMPARE(m_device->getSolType(), DC::SOLUTION_NONE);
    QCOMPARE(m_device->getSVNum(), 0);
    QCOMPARE(m_device->getSolSVNum(), 0);
    QCOMPARE(counts(m_device->getAllSolSV()), QVector<int>(7, 0));
    QCOMPARE(m_device->getLatString(), QString::fromUtf8("0\xc2\xb0" "00'00.000000\""));
    QCOMPARE(m_device->getLonString(), QString::fromUtf8("0\xc2\xb0" "00'00.000000\""));
    // A value of exactly zero has the same flag as a positive one.
    QVERIFY(m_device->getLatFlag());
    QVERIFY(m_device->getLonFlag());
    QCOMPARE(m_device->getHeightString(), QStringLiteral("0.000"));
    QCOMPARE(m_device->getPDOPString(), QStringLiteral("0.00"));
    QCOMPARE(m_device->getTimeString(), QStringLiteral("00 : 00 : 00"));
    QVERIFY(m_device->getDeviceSN().isEmpty());
    QVERIFY(m_device->getFirmwareVersion().isEmpty());
    QVERIFY(m_device->getOEMVersion().isEmpty());
    QVERIFY(m_device->getEthIP().isEmpty());
    QVERIFY(!m_device->getSingleBDS());
    QVERIFY(!m_device->isWifiConnected());
    // A power source byte the main service has not written yet counts as the internal battery.
    QCOMPARE(m_device->getPowerSource(), 48);
}

CORVANE_TEST_MAIN_APPLESS(tst_Status)

#include "tst_status.moc"
