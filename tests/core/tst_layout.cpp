/*
 * Holds the layout table against a second, hand-written copy of its numbers, so a change on one
 * side alone fails. Segments are compared by their position in the table, fields by a lookup of
 * their name. Further tests need no copy: they check that fields fit their segment without
 * overlapping, that satellite entries fill their table exactly, and that the lookups return the
 * table's own entries or null. A deliberate layout change therefore means editing both the table
 * and the rows here.
 */
#include "TestSupport.h"

#include "core/SegmentLayout.h"

#include <set>

// The layout table against the contract with the main service: every segment's key and size, and
// every field's offset, width and encoding. A mistyped number in the table fails here.
class tst_Layout : public QObject
{
    Q_OBJECT

private slots:
    void segments_data();
    void segments();
    void fields_data();
    void fields();
    void fieldsStayInsideTheirSegmentAndDoNotOverlap();
    void satelliteEntries();
    void lookups();
};

// The row names are not free text: segments() turns them into table positions, so they must count
// up from 1 in the order of the table.
void tst_Layout::segments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("size");
    // In attach order.
    QTest::newRow("1") << "GnssInfo" << 2000 << 5296;
    QTest::newRow("2") << "StaticDbPara" << 2001 << 89513;
    QTest::newRow("3") << "AccessoryInfo" << 2002 << 113;
    QTest::newRow("4") << "RadioStatus" << 2003 << 29;
    QTest::newRow("5") << "MixVariable" << 2004 << 222;
    QTest::newRow("6") << "IpcArea" << 1983 << 100;
    QTest::newRow("7") << "KeyChange" << 8004 << 128;
    QTest::newRow("8") << "KeyAction" << 8005 << 128;
}

void tst_Layout::segments()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, size);
    // The tag is the position counted from 1: "1" gives index 0, GnssInfo, and "8" gives index 7,
    // KeyAction.
    const int index = QString::fromLatin1(QTest::currentDataTag()).toInt() - 1;
    const Layout::Segment &s = Layout::SegmentTable[index];
    QCOMPARE(QString::fromLatin1(s.name), name);
    QCOMPARE(s.key, key);
    QCOMPARE(s.size, size);
    // The enum value of a segment must equal its position in the table, so reordering one without
    // the other fails here.
    QCOMPARE(static_cast<int>(s.id), index);
}

// The expected place and form of every field. Offsets count from the start of the field's own
// segment, so the same number may appear under different segments.
void tst_Layout::fields_data()
{
    QTest::addColumn<QString>("segment");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");    // -1: not fixed by the contract
    QTest::addColumn<int>("encoding");

    using E = Layout::Encoding;
    // A plain local struct keeps the list readable and lets the compiler check the encodings. The
    // order of the rows does not matter to the test, as fields are found by name.
    struct Row { const char *name; const char *segment; int offset; int width; E encoding; };
    const Row rows[] = {
        { "TimeHour", "GnssInfo", 172, 4, E::Int32 },
        { "TimeMinute", "GnssInfo", 176, 4, E::Int32 },
        { "TimeSecond", "GnssInfo", 184, 8, E::Float64 },
        { "PDOP", "GnssInfo", 212, 4, E::Float32 },
        { "Latitude", "GnssInfo", 304, 8, E::Float64 },
        { "Longitude", "GnssInfo", 312, 8, E::Float64 },
        { "Height", "GnssInfo", 320, 8, E::Float64 },
        { "SolutionStatus", "GnssInfo", 384, 4, E::Int32 },
        { "SolutionSvCount", "GnssInfo", 392, 4, E::Int32 },
        { "SatelliteTable", "GnssInfo", 472, 4800, E::Table },
        { "SvCount", "GnssInfo", 5292, 4, E::Int32 },
        { "NtripServerStatus", "StaticDbPara", 984, 1, E::Char },
        { "SampleIntervalList", "StaticDbPara", 1582, -1, E::Text },
        { "BtEnable", "StaticDbPara", 8955, 1, E::Char },
        { "BtMode", "StaticDbPara", 8956, 1, E::Byte },
        { "BtConnected", "StaticDbPara", 9190, 1, E::Char },
        { "EthDhcp", "StaticDbPara", 9210, 1, E::Char },
        { "EthIP", "StaticDbPara", 9211, 16, E::Text },
        { "EthMask", "StaticDbPara", 9227, 16, E::Text },
        { "EthGateway", "StaticDbPara", 9243, 16, E::Text },
        { "EthDhcpCopy", "StaticDbPara", 9291, 1, E::Char },
        { "GprsEnable", "StaticDbPara", 9300, 1, E::Char },
        { "SimCardSelect", "StaticDbPara", 9661, 1, E::Char },
        { "EthHttpPort", "StaticDbPara", 9748, 6, E::Text },
        { "EthFtpPort", "StaticDbPara", 9754, 6, E::Text },
        { "WifiEnable", "StaticDbPara", 10420, 1, E::Char },
        { "WifiMode", "StaticDbPara", 10421, 1, E::Char },
        { "WifiSSID", "StaticDbPara", 10440, -1, E::Text },
        { "WifiIP", "StaticDbPara", 10507, -1, E::Text },
        { "WifiConnectStatus", "StaticDbPara", 10660, 1, E::Char },
        { "WifiSignalLevel", "StaticDbPara", 10661, 1, E::Byte },
        { "RadioEnable", "StaticDbPara", 16482, 1, E::Char },
        { "RadioAirBaudRate", "StaticDbPara", 16483, 8, E::Text },
        { "RadioDataBaudRate", "StaticDbPara", 16491, 8, E::Text },
        { "RadioChannel", "StaticDbPara", 16499, 4, E::Text },
        { "RadioPower", "StaticDbPara", 16503, 5, E::Text },
        { "RadioProtocol", "StaticDbPara", 16508, 33, E::Text },
        { "RadioModel", "StaticDbPara", 16541, -1, E::Text },
        { "RadioProtocolList", "StaticDbPara", 16641, -1, E::Text },
        { "BaseStartFlag", "StaticDbPara", 19430, 1, E::Char },
        { "DiffType", "StaticDbPara", 19431, 16, E::Text },
        { "DiffTypeList", "StaticDbPara", 19455, -1, E::Text },
        { "BaseStatus", "StaticDbPara", 19583, 1, E::Char },
        { "WorkMode", "StaticDbPara", 19591, 1, E::Char },
        { "DataLink", "StaticDbPara", 19592, 1, E::Char },
        { "Language", "StaticDbPara", 19740, 1, E::Char },
        { "SafeFlag", "StaticDbPara", 20205, 1, E::Char },
        { "OemSelfCheck", "StaticDbPara", 20207, 1, E::Char },
        { "RadioSelfCheck", "StaticDbPara", 20209, 1, E::Char },
        { "GprsSelfCheck", "StaticDbPara", 20211, 1, E::Char },
        { "WifiSelfCheck", "StaticDbPara", 20213, 1, E::Char },
        { "BtSelfCheck", "StaticDbPara", 20215, 1, E::Char },
        { "SensorSelfCheck", "StaticDbPara", 20222, 1, E::Char },
        { "EepromSelfCheck", "StaticDbPara", 20227, 1, E::Char },
        { "DeviceSN", "StaticDbPara", 20229, -1, E::Text },
        { "OemVersion", "StaticDbPara", 20691, 33, E::Text },
        { "FirmwareVersion", "StaticDbPara", 20724, -1, E::Text },
        { "RecordSampleInterval", "StaticDbPara", 22481, 5, E::Text },
        { "RecordFileInterval", "StaticDbPara", 22486, 8, E::Text },
        { "RecordFileType", "StaticDbPara", 22494, 1, E::Digit },
        { "RecordStartFlag", "StaticDbPara", 22531, 1, E::Char },
        { "RecordStatus", "StaticDbPara", 22532, 1, E::Char },
        { "UsbMode", "StaticDbPara", 25758, 1, E::Digit },
        { "DataLinkList", "StaticDbPara", 25778, -1, E::Text },
        { "PowerSaveEnable", "StaticDbPara", 26163, 1, E::Char },
        { "TimeZone", "StaticDbPara", 26358, -1, E::Text },
        { "SolFixFlag", "StaticDbPara", 26391, 1, E::Char },
        { "ScreenOffTime", "StaticDbPara", 26499, 1, E::Char },
        { "PowerSource", "AccessoryInfo", 0, 1, E::Char },
        { "BatteryVoltage", "AccessoryInfo", 5, 4, E::Float32 },
        { "ElectricQuantity", "AccessoryInfo", 9, 4, E::Int32 },
        { "ExtPowerVoltage", "AccessoryInfo", 13, 4, E::Float32 },
        { "TotalCapacity", "AccessoryInfo", 17, 4, E::Float32 },
        { "FreeCapacity", "AccessoryInfo", 21, 4, E::Float32 },
        { "MainTemperature", "AccessoryInfo", 33, 4, E::Float32 },
        { "OemTemperature", "AccessoryInfo", 37, 4, E::Float32 },
        { "DifferDataStatus", "AccessoryInfo", 45, 1, E::Char },
        { "DataRecordStatus", "AccessoryInfo", 46, 1, E::Char },
        { "UsbDiskStatus", "AccessoryInfo", 47, 1, E::Char },
        { "GprsStatus", "MixVariable", 10, 1, E::Char },
        { "GprsSignalLevel", "MixVariable", 12, 1, E::Char },
        { "WatchdogEvent", "IpcArea", 0, 1, E::Flag },
        { "WatchdogFeed", "IpcArea", 1, 1, E::Flag },
        { "ShutdownFlag1", "IpcArea", 2, 1, E::Flag },
        { "ShutdownFlag2", "IpcArea", 3, 1, E::Flag },
        { "KeyEvent32", "IpcArea", 32, 1, E::Flag },
        { "KeyEvent33", "IpcArea", 33, 1, E::Flag },
        { "KeyEvent34", "IpcArea", 34, 1, E::Flag },
        { "KeyEvent37", "IpcArea", 37, 1, E::Flag },
        { "PowerOffEvent", "IpcArea", 38, 1, E::Flag },
        { "KeyEvent39", "IpcArea", 39, 1, E::Flag },
        { "KeyEventPending", "IpcArea", 99, 1, E::Flag },
        { "ChangeSummary", "KeyChange", 0, 1, E::Flag },
        { "ChangeWorkMode", "KeyChange", 1, 1, E::Flag },
        { "ChangeEthernet", "KeyChange", 18, 1, E::Flag },
        { "ChangeSimCard", "KeyChange", 19, 1, E::Flag },
        { "ChangeWifi", "KeyChange", 20, 1, E::Flag },
        { "ChangeRadio", "KeyChange", 24, 1, E::Flag },
        { "ChangeLanguage", "KeyChange", 74, 1, E::Flag },
        { "ActionSummary", "KeyAction", 0, 1, E::Flag },
        { "ActionBase", "KeyAction", 1, 1, E::Flag },
        { "ActionSelfCheck", "KeyAction", 7, 1, E::Flag },
        { "ActionClearEphemeris", "KeyAction", 8, 1, E::Flag },
        { "ActionFactoryReset", "KeyAction", 9, 1, E::Flag },
        { "ActionReboot", "KeyAction", 10, 1, E::Flag },
        { "ActionPowerOff", "KeyAction", 11, 1, E::Flag },
        { "ActionRecord", "KeyAction", 13, 1, E::Flag },
        { "ActionPowerSave", "KeyAction", 35, 1, E::Flag },
        { "ActionUsbMode", "KeyAction", 43, 1, E::Flag },
        { "ActionOemReset1", "KeyAction", 54, 1, E::Flag },
        { "ActionOemReset2", "KeyAction", 55, 1, E::Flag },
    };
    // The field name becomes the row's tag, which fields() uses for its lookup, so it must match
    // the table's spelling exactly. The encoding travels as an int because the enum is not
    // declared to Qt's meta-type system here. The count compared after the loop works together
    // with that lookup: the lookup finds a listed name missing from the table, the count an extra
    // table entry.
    for (const Row &r : rows) {
        QTest::newRow(r.name) << QString::fromLatin1(r.segment) << r.offset << r.width
                              << static_cast<int>(r.encoding);
    }
    // Every field of the table is in the list above, and nothing else is in the table.
    QCOMPARE(int(sizeof rows / sizeof rows[0]), int(std::size(Layout::Fields)));
}

void tst_Layout::fields()
{
    QFETCH(QString, segment);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(int, encoding);
    const Layout::Field *f = Layout::fieldByName(QTest::currentDataTag());
    // A failed QVERIFY returns from the method, so the null pointer is not dereferenced below.
    QVERIFY(f);
    QCOMPARE(QString::fromLatin1(Layout::segment(f->segment).name), segment);
    QCOMPARE(f->offset, offset);
    QCOMPARE(static_cast<int>(f->encoding), encoding);
    // A width of -1 means the contract gives none. The table must then mark its own width as not
    // fixed, and the number itself is held only to a lower bound here; the overlap test limits it
    // from above.
    if (width >= 0) {
        QCOMPARE(f->width, width);
        QVERIFY(f->widthFixed);
    } else {
        QVERIFY(!f->widthFixed);
        // More than one byte, since a text field of one byte would have no room beside a
        // terminating NUL.
        QVERIFY(f->width > 1);
    }
}

void tst_Layout::fieldsStayInsideTheirSegmentAndDoNotOverlap()
{
    for (const Layout::Segment &s : Layout::SegmentTable) {
        // Pairs of start and end, the end being one past the last byte. The set sorts them by
        // start, so the order of Layout::Fields does not matter and comparing neighbours is
        // enough.
        std::set<std::pair<int, int>> spans;
        for (const Layout::Field *f : Layout::Fields) {
            if (f->segment != s.id)
                continue;
            // The end may equal the size: SvCount starts at 5292 and is 4 wide, which is exactly
            // the 5296 bytes of GnssInfo.
            QVERIFY2(f->offset >= 0 && f->offset + f->width <= s.size, f->name);
            spans.insert({ f->offset, f->offset + f->width });
        }
        // Starts again at 0 for each segment, because offsets are relative to the segment.
        int end = 0;
        for (const auto &span : spans) {
            // Gaps and touching fields are allowed. RadioAirBaudRate ends at 16483 + 8 = 16491,
            // just where RadioDataBaudRate starts. This also limits the widths the contract leaves
            // open: RadioModel at 16541 may take at most 100 bytes before RadioProtocolList at
            // 16641. The message names the segment, as the spans do not keep their fields.
            QVERIFY2(span.first >= end, s.name);
            end = span.second;
        }
    }
}

// An entry's field lies at the table's start, plus 48 bytes for each entry before it, plus its
// offset within the entry. Entries count from 0, so field offset 40 of entry 99 is 472 + 4752 + 40
// = 5264.
void tst_Layout::satelliteEntries()
{
    QCOMPARE(Layout::satelliteField(Layout::SatEntryValid, 0).offset, 472);
    QCOMPARE(Layout::satelliteField(Layout::SatSystem, 1).offset, 472 + 48 + 4);
    QCOMPARE(Layout::satelliteField(Layout::SatUsed, 99).offset, 472 + 48 * 99 + 40);
    // The last entry ends where the table ends, before SvCount.
    const Layout::Field last = Layout::satelliteField(Layout::SatEntryValid, Layout::SatelliteEntryCount - 1);
    // In numbers, the table's 4800 bytes hold 100 entries of 48. The last starts at 5224 and ends
    // at 5272, which leaves 20 bytes before SvCount at 5292.
    QCOMPARE(last.offset + Layout::SatelliteEntrySize, Layout::SatelliteTable.offset + Layout::SatelliteTable.width);
    QVERIFY(Layout::SatelliteTable.offset + Layout::SatelliteTable.width <= Layout::SvCount.offset);
    // Starting at 4 within the entry, 36 bytes reach up to 40, where SatUsed begins.
    QCOMPARE(Layout::SatSystem.width, 36);
}

void tst_Layout::lookups()
{
    // Compares addresses: the lookup must return the shared field object itself, not an equal
    // copy, since other code can tell fields apart by pointer.
    QCOMPARE(Layout::fieldByName("WorkMode"), &Layout::WorkMode);
    // Names are case-sensitive, and an unknown or null name gives null instead of a default field.
    // Callers have to check the result before using it.
    QVERIFY(!Layout::fieldByName("workmode"));
    QVERIFY(!Layout::fieldByName(nullptr));
    QCOMPARE(Layout::segmentByKey(8005)->id, Layout::SegmentId::KeyAction);
    // An unknown key gives null as well.
    QVERIFY(!Layout::segmentByKey(1234));
    QCOMPARE(Layout::segmentByName("IpcArea")->key, 1983);
}

CORVANE_TEST_MAIN_APPLESS(tst_Layout)
#include "tst_layout.moc"
