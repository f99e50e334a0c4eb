/*
 * Drives a status model that turns fields of the attached segments into QML properties, and checks
 * both the values and how often their signals fire. A test writes fields, lets the model look at
 * them through onCheck(), which counts ticks and picks the checks due, or through a single check
 * slot, and then reads properties and signal counts. The segments are shared by the tests and by
 * the models alive at the same time, so init() writes a known state before each test. Signal
 * counts matter because some values signal on every check and others only on a change, and the
 * tests use the former to count checks.
 */
#include "TestSupport.h"

#include "device/AttachedSegments.h"
#include "models/MainPageStatusCheck.h"
#include "process/Application.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>

using M = MainPageStatusCheck;

namespace {

void writeInt32(const Layout::Field &field, qint32 value)
{
    // A failing QVERIFY2 returns from this helper only: the calling test is marked as failed but
    // carries on with its next statement.
    QVERIFY2(AttachedSegments::views().writeInt32(field, value), field.name);
}

void writeFloat32(const Layout::Field &field, float value)
{
    QVERIFY2(AttachedSegments::views().writeFloat32(field, value), field.name);
}

// The satellite table: one used satellite per name, then the end of the table.
void writeSatellites(const QList<QByteArray> &usedSystems)
{
    // The index counts entries and ends one past the last name, where the terminator goes. Three
    // names fill entries 0 to 2 and mark entry 3 invalid; an empty list marks entry 0 invalid,
    // which empties the table. Entries beyond the terminator keep their old contents.
    int i = 0;
    for (const QByteArray &system : usedSystems) {
        writeInt32(Layout::satelliteField(Layout::SatEntryValid, i), 1);
        AttachedSegments::writeText(Layout::satelliteField(Layout::SatSystem, i), system);
        AttachedSegments::writeByte(Layout::satelliteField(Layout::SatUsed, i), 1);
        ++i;
    }
    writeInt32(Layout::satelliteField(Layout::SatEntryValid, i), 0);
}

// A receiver in a plain state: rover on the radio link, no differential data, nothing on.
void baseline()
{
    // The codes are characters, not numbers, so '0' is not a zero byte. Fields not written here,
    // such as the power source, the charge, the temperatures and the capacities, keep what an
    // earlier test left in them; a test that depends on one has to write it or run before the test
    // that changes it.
    AttachedSegments::writeByte(Layout::WorkMode, '1');
    AttachedSegments::writeByte(Layout::DataLink, '1');
    AttachedSegments::writeByte(Layout::DifferDataStatus, '0');
    AttachedSegments::writeByte(Layout::NtripServerStatus, '0');
    AttachedSegments::writeByte(Layout::RecordStatus, '0');
    AttachedSegments::writeByte(Layout::DataRecordStatus, '0');
    AttachedSegments::writeByte(Layout::BtEnable, '0');
    AttachedSegments::writeByte(Layout::WifiEnable, '0');
    AttachedSegments::writeByte(Layout::GprsEnable, '0');
    AttachedSegments::writeByte(Layout::UsbDiskStatus, '0');
    AttachedSegments::writeFlag(Layout::ShutdownFlag1, '0');
    AttachedSegments::writeFlag(Layout::ShutdownFlag2, '0');
    writeInt32(Layout::SvCount, 0);
    writeInt32(Layout::SolutionStatus, 0);
    writeSatellites({});
}

// A model whose own timer stays out of the way after its first check: the test drives the checks.
class DrivenModel : public MainPageStatusCheck
{
public:
    using MainPageStatusCheck::checkTimer;

    // After construction the model has finished tick 0 against the fields as they stood before, so
    // a test writes fields first if tick 0 should see them and afterwards if it should not. The
    // next onCheck() is tick 1.
    DrivenModel()
    {
        // Replaces the 1000 ms period with an hour, so no periodic check adds a tick or a signal
        // while a test counts them. The separate check shortly after construction still comes.
        setInterval(3600 * 1000);
        // The spy is in place before the event loop runs, so it cannot miss the check. The time
        // signal fires on every time check, changed or not, and wait() gets control back only
        // after the whole onCheck() has returned, so the other checks of tick 0 are done too.
        QSignalSpy first(this, &MainPageStatusCheck::timeStringChanged);
        first.wait(2000);   // the check 10 ms after construction (tick 0)
    }
};

} // namespace

// Qt Test runs the slots in the order of their declaration and calls init() before each of them,
// and before each row of a data-driven one.
class tst_MainPage : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void metaObjectIsTheQmlContract();
    void initialValuesBeforeTheFirstCheck();
    void firstCheckShowsTheDeviceAtOnce();
    void checksRunOnTheirShareOfTheTicks();
    void tickCountWrapsAfter1200000AndRunsEveryCheckAgain();
    void shutdownRequestedEveryFifthTick();

    void workModeAndDataLink_data();
    void workModeAndDataLink();
    void radioLinkDescriptionKeptForOtherLinks();
    void solutionType_data();
    void solutionType();
    void statusIconsSignalOnlyOnAChange_data();
    void statusIconsSignalOnlyOnAChange();
    void recordingIconAlternates();

    void arrowOnARoverWithTheRadioShowsTwiceThenClearsTheFlag();
    void arrowStaysOffInStaticModeAndOnABaseWithoutNtrip_data();
    void arrowStaysOffInStaticModeAndOnABaseWithoutNtrip();
    void arrowAlternatesWithTwoWayTrafficOnWifi();
    void onlyTheModelShowingTheArrowClearsTheFlag();

    void anInactiveModelRunsOnlyItsHiddenChecks_data();
    void anInactiveModelRunsOnlyItsHiddenChecks();

    void satellitesInUseAreLimitedByTheTrackedCount();
    void batteryTemperaturesAndStorage();
};

void tst_MainPage::init()
{
    // Undoes what the previous test or row left in the fields baseline() covers, for instance a
    // raised shutdown flag or a different work mode.
    baseline();
}

void tst_MainPage::metaObjectIsTheQmlContract()
{
    // The test pins names, types, order and notify signals, so adding, renaming or moving a
    // property, slot or enumerator of the model means changing these lists as well.
    const QMetaObject &mo = M::staticMetaObject;
    QCOMPARE(QString::fromLatin1(mo.superClass()->className()), QStringLiteral("BaseQmlStatusCheck"));

    // name, type, notify signal; in meta-object order.
    const char *const properties[][3] = {
        { "btStatus", "BTStatus", "btStatusChanged" }, { "wfStatus", "WIFIStatus", "wfStatusChanged" },
        { "acvStatus", "ArchiveStatus", "acvStatusChanged" }, { "gprsStatus", "GPRSStatus", "gprsStatusChanged" },
        { "wmStatus", "WorkModeStatus", "wmStatusChanged" }, { "dtStatus", "DataLinkStatus", "dtStatusChanged" },
        { "stStatus", "SolutionTypeStatus", "stStatusChanged" }, { "dtsStatus", "DataTransStatus", "dtsStatusChanged" },
        { "uDiskStatus", "USBDiskStatus", "udiskStatusChanged" }, { "bttStatus", "BatteryStatus", "bttStatusChanged" },
        { "svNumInUse", "int", "svUStatusChanged" }, { "svNum", "int", "svStatusChanged" },
        { "svGPSNum", "int", "svUStatusChanged" }, { "svGLONum", "int", "svUStatusChanged" },
        { "svBDSNum", "int", "svUStatusChanged" }, { "svGALNum", "int", "svUStatusChanged" },
        { "svQZSSNum", "int", "svUStatusChanged" }, { "svSBASNum", "int", "svUStatusChanged" },
        { "svIRNSSNum", "int", "svUStatusChanged" }, { "bttValue", "int", "bttValueChanged" },
        { "powerSource", "int", "bttValueChanged" }, { "dataLinkDesc", "QString", "dataLinkDescChanged" },
        { "timeString", "QString", "timeStringChanged" }, { "mainTemp", "float", "mainTempChanged" },
        { "oemTemp", "float", "oemTempChanged" }, { "usedCapacity", "float", "usedCapacityChanged" },
        // The page's controls after the status properties.
        { "active", "bool", "activeChanged" }, { "hiddenChecks", "int", "" },
        { "showsDataArrow", "bool", "" },
    };
    // The offset leaves out inherited properties such as interval, so the table holds just what
    // this class declares. Comparing the count first also keeps the loop from reading past the
    // last property.
    QCOMPARE(mo.propertyCount() - mo.propertyOffset(), int(std::size(properties)));
    for (int i = 0; i < int(std::size(properties)); ++i) {
        const QMetaProperty p = mo.property(mo.propertyOffset() + i);
        QCOMPARE(p.name(), properties[i][0]);
        // Only the end of the type name is compared, because an enum type may be reported with its
        // class in front, as in MainPageStatusCheck::BTStatus.
        QVERIFY2(QByteArray(p.typeName()).endsWith(properties[i][1]), p.typeName());
        QCOMPARE(p.notifySignal().name(), QByteArray(properties[i][2]));
        QVERIFY(p.isWritable());
    }

    // The signals come first and then the slots, which is how moc lays out a meta-object. The
    // comparison covers the full list, so a new slot or a second overload shows up as an extra
    // entry.
    const QStringList methods {
        "btStatusChanged", "wfStatusChanged", "acvStatusChanged", "gprsStatusChanged", "wmStatusChanged",
        "dtStatusChanged", "stStatusChanged", "dtsStatusChanged", "udiskStatusChanged", "svUStatusChanged",
        "svStatusChanged", "bttStatusChanged", "bttValueChanged", "dataLinkDescChanged", "timeStringChanged",
        "mainTempChanged", "oemTempChanged", "usedCapacityChanged", "activeChanged",
        "onCheck", "onDataStatusCheck", "onRecordStatusCheck", "onSatNumCheck", "onGPRSStatusCheck",
        "onWifiStatusCheck", "onBTStatusCheck", "onBttStatusCheck", "onWorkModeCheck", "onSolTypeCheck",
        "onUSBDiskCheck", "onTimeCheck", "onTemperatureCheck", "onDiskCapacityCheck",
    };
    QStringList got;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
        got << QString::fromLatin1(mo.method(i).name());
    QCOMPARE(got, methods);

    // Enumerations with their values, as QML reads them (GNSS10.MainPageStatusCheck.WF_AP).
    const QMap<QString, QStringList> enums {
        { "BTStatus", { "BT_OFF", "BT_CONNECTED", "BT_UNCONNECTED" } },
        { "WIFIStatus", { "WF_OFF", "WF_COONECTED", "WF_UNCONNECTED", "WF_SIG_NO", "WF_SIG_1", "WF_SIG_2", "WF_SIG_3", "WF_AP" } },
        { "ArchiveStatus", { "ACV_OFF", "ACV_ON1", "ACV_ON2" } },
        { "GPRSStatus", { "GPRS_ENABLED", "GPRS_DISABLED", "GPRS_SIG_NO", "GPRS_SIG_1", "GPRS_SIG_2", "GPRS_SIG_3", "GPRS_SIG_4", "GPRS_SIG_5" } },
        { "WorkModeStatus", { "WM_BASE", "WM_STATIC", "WM_ROVER" } },
        { "DataLinkStatus", { "DT_NO", "DT_RADIO", "DT_MOBILE_NET", "DT_PLUGIN", "DT_TW_TRANSMIT", "DT_BLUETOOTH", "DT_WIFI", "DT_CSD", "DT_BEACON", "DT_ETHERNET", "DT_RTX" } },
        { "SolutionTypeStatus", { "ST_INVALID", "ST_SINGLE", "ST_DIFF", "ST_FIX", "ST_FLOAT", "ST_BASE", "ST_PPP", "ST_PPP_CONV" } },
        { "DataTransStatus", { "DTS_OFF", "DTS_UP", "DTS_DOWN" } },
        { "USBDiskStatus", { "UDISK_OFF", "UDISK_ON" } },
        { "BatteryStatus", { "BTT_NORMAL", "BTT_SAVE" } },
    };
    // Besides them, the bits of hiddenChecks.
    QCOMPARE(mo.enumeratorCount() - mo.enumeratorOffset(), enums.size() + 1);
    // These values are bits to be combined, not a run from 0, so they are kept out of the map
    // above, whose loop expects each key's value to equal its position. keyToValue() gives -1 for
    // an unknown key, which the test for >= 0 catches.
    const QMetaEnum hidden = mo.enumerator(mo.indexOfEnumerator("HiddenCheck"));
    QCOMPARE(hidden.keyCount(), 5);
    for (const char *key : { "HC_NONE", "HC_TIME", "HC_WORKMODE", "HC_BATTERY", "HC_POWER_REQUEST" })
        QVERIFY2(hidden.keyToValue(key) >= 0, key);
    for (auto it = enums.cbegin(); it != enums.cend(); ++it) {
        const int index = mo.indexOfEnumerator(qPrintable(it.key()));
        QVERIFY2(index >= 0, qPrintable(it.key()));
        const QMetaEnum e = mo.enumerator(index);
        // Checking the count as well as the keys rules out an extra enumerator at the end. The
        // position in the list is the expected value: WF_AP is the eighth name, so it has to be 7.
        QCOMPARE(e.keyCount(), it.value().size());
        for (int v = 0; v < it.value().size(); ++v)
            QCOMPARE(e.keyToValue(qPrintable(it.value().at(v))), v);    // numbered from 0 in order
    }
}

void tst_MainPage::initialValuesBeforeTheFirstCheck()
{
    // A plain model rather than a DrivenModel: nothing here runs the event loop, so the first
    // check cannot come before the reads. The device state is a rover on the radio link, yet
    // WM_BASE and DT_MOBILE_NET are expected, which shows that these are the constructor's values
    // and not the device's.
    M model;
    const QVariantMap expected {
        { "btStatus", M::BT_UNCONNECTED }, { "wfStatus", M::WF_AP }, { "acvStatus", M::ACV_OFF },
        { "gprsStatus", M::GPRS_SIG_NO }, { "wmStatus", M::WM_BASE }, { "dtStatus", M::DT_MOBILE_NET },
        { "stStatus", M::ST_INVALID }, { "dtsStatus", M::DTS_OFF }, { "uDiskStatus", M::UDISK_OFF },
        { "bttStatus", M::BTT_NORMAL },
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(model.property(qPrintable(it.key())).toInt(), it.value().toInt());
    for (const char *count : { "svNumInUse", "svNum", "svGPSNum", "svGLONum", "svBDSNum", "svGALNum",
                               "svQZSSNum", "svSBASNum", "svIRNSSNum", "bttValue", "powerSource" })
        QCOMPARE(model.property(count).toInt(), 0);
    QVERIFY(model.DataLinkDesc().isEmpty());
    QVERIFY(model.TimeString().isEmpty());
    QCOMPARE(model.MainTemperature(), 0.0f);
    QCOMPARE(model.OEMTemperature(), 0.0f);
    QCOMPARE(model.UsedCapacity(), 0.0f);
    QCOMPARE(model.interval(), 1000);
}

// A page opened on a base station shows it within the first few milliseconds, every group at once.
void tst_MainPage::firstCheckShowsTheDeviceAtOnce()
{
    // All fields are written before the model exists, so its first check alone has to pick them
    // up.
    AttachedSegments::writeByte(Layout::WorkMode, '2');
    AttachedSegments::writeByte(Layout::DataLink, '9');
    writeInt32(Layout::SolutionStatus, 70);
    AttachedSegments::writeByte(Layout::BtEnable, '1');
    AttachedSegments::writeByte(Layout::BtConnected, '1');
    writeInt32(Layout::SvCount, 3);
    writeSatellites({ "GPS", "GLONASS", "GALILEO" });
    writeInt32(Layout::ElectricQuantity, 64);
    writeFloat32(Layout::MainTemperature, 41.5f);
    writeFloat32(Layout::TotalCapacity, 32.0f);
    writeFloat32(Layout::FreeCapacity, 12.5f);
    AttachedSegments::writeByte(Layout::UsbDiskStatus, '1');

    M model;
    // A time string that is no longer empty means the first check has run. The checks of one tick
    // run within a single onCheck() call, so the values compared below are in place once this wait
    // sees the text.
    QTRY_VERIFY_WITH_TIMEOUT(!model.TimeString().isEmpty(), TestSupport::deadline(500));
    QCOMPARE(model.wmStatus(), M::WM_BASE);
    QCOMPARE(model.dtStatus(), M::DT_ETHERNET);
    QCOMPARE(model.stStatus(), M::ST_BASE);
    QCOMPARE(model.btStatus(), M::BT_CONNECTED);
    QCOMPARE(model.wfStatus(), M::WF_OFF);
    QCOMPARE(model.gprsStatus(), M::GPRS_DISABLED);
    QCOMPARE(model.svNum(), 3);
    QCOMPARE(model.svNumInUse(), 3);
    QCOMPARE(model.svGALNum(), 1);
    QCOMPARE(model.bttValue(), 64);
    // The power source is passed on as the character code of its byte, so '0' reads as 48 and not
    // as 0.
    QCOMPARE(model.powerSource(), int('0'));
    QCOMPARE(model.MainTemperature(), 41.5f);
    // Total minus free: 32.0 - 12.5 = 19.5. These values have exact binary forms, so no rounding
    // enters the comparison.
    QCOMPARE(model.UsedCapacity(), 19.5f);
    QCOMPARE(model.udiskStatus(), M::UDISK_ON);
}

void tst_MainPage::checksRunOnTheirShareOfTheTicks()
{
    DrivenModel model;      // tick 0 done; the next call is tick 1
    // The spies are created after tick 0, which runs every check, so they count ticks 1 to 59
    // only. Their signals fire on each check even when the value stays the same, so for all but
    // the battery the number of signals is the number of checks.
    QSignalSpy arrow(&model, &M::dtsStatusChanged);
    QSignalSpy record(&model, &M::acvStatusChanged);
    QSignalSpy time(&model, &M::timeStringChanged);
    QSignalSpy solution(&model, &M::stStatusChanged);
    QSignalSpy temperature(&model, &M::mainTempChanged);
    QSignalSpy battery(&model, &M::bttValueChanged);

    // Stopping at 59 gives the counts as whole divisions: 59 / 2 = 29, 59 / 4 = 14 and 59 / 12 =
    // 4. One more tick would be due for all of these checks.
    for (int i = 0; i < 59; ++i)    // ticks 1 to 59
        model.onCheck();
    QCOMPARE(arrow.count(), 59);
    QCOMPARE(record.count(), 29);       // 2, 4, ..., 58
    QCOMPARE(time.count(), 14);         // 4, 8, ..., 56
    QCOMPARE(solution.count(), 14);
    QCOMPARE(temperature.count(), 4);   // 12, 24, 36, 48
    // Four checks with two signals each, because bttValue and powerSource share bttValueChanged.
    QCOMPARE(battery.count(), 8);       // power source and charge each signal it
}

// After tick 1200000 comes tick 0, which runs every check; a tick 1200001 would run the arrow only.
void tst_MainPage::tickCountWrapsAfter1200000AndRunsEveryCheckAgain()
{
    DrivenModel model;
    // The last call of this loop is tick 1200000 itself. That number is a multiple of 2, 4, 5 and
    // 12, so the checks are all due on it and again on the following tick 0, and their rhythm
    // continues evenly after the wrap.
    for (int tick = 1; tick <= 1200000; ++tick)
        model.onCheck();
    // Watching starts after the long loop, so only the calls around the wrap are counted. The
    // temperature check is the telling one: 1200001 is not a multiple of 12 and would leave its
    // count at 0.
    QSignalSpy temperature(&model, &M::mainTempChanged);
    QSignalSpy time(&model, &M::timeStringChanged);
    model.onCheck();
    QCOMPARE(temperature.count(), 1);
    QCOMPARE(time.count(), 1);
    model.onCheck();                    // tick 1
    QCOMPARE(time.count(), 1);
}

void tst_MainPage::shutdownRequestedEveryFifthTick()
{
    DrivenModel model;
    QSignalSpy shutdown(Application::instance(), &Application::shutdown);
    for (int i = 0; i < 10; ++i)    // ticks 1 to 10, without the request
        model.onCheck();
    QCOMPARE(shutdown.count(), 0);

    // The flag stays raised when the test ends; baseline() lowers it before the next one.
    AttachedSegments::writeFlag(Layout::ShutdownFlag2, '1');
    for (int i = 0; i < 10; ++i)    // ticks 11 to 20: 15 and 20
        model.onCheck();
    QCOMPARE(shutdown.count(), 2);
}

void tst_MainPage::workModeAndDataLink_data()
{
    QTest::addColumn<char>("workMode");
    QTest::addColumn<char>("dataLink");
    QTest::addColumn<int>("wm");        // -1: unchanged and silent
    QTest::addColumn<int>("dt");

    // A data link code matches the position of its enumerator, with 'A' standing for 10, which is
    // DT_RTX. The work mode codes do not: '0' is WM_STATIC (1), '1' is WM_ROVER (2) and '2' is
    // WM_BASE (0), so a plain conversion from the digit would be wrong there.
    QTest::newRow("static, none") << '0' << '0' << int(M::WM_STATIC) << int(M::DT_NO);
    QTest::newRow("rover, mobile") << '1' << '2' << int(M::WM_ROVER) << int(M::DT_MOBILE_NET);
    QTest::newRow("base, external") << '2' << '3' << int(M::WM_BASE) << int(M::DT_PLUGIN);
    QTest::newRow("rover, beacon") << '1' << '8' << int(M::WM_ROVER) << int(M::DT_BEACON);
    QTest::newRow("'A' is DT_RTX") << '1' << 'A' << int(M::WM_ROVER) << int(M::DT_RTX);
    QTest::newRow("'B' unchanged") << '1' << 'B' << int(M::WM_ROVER) << -1;
    QTest::newRow("'C' unchanged") << '1' << 'C' << int(M::WM_ROVER) << -1;
    QTest::newRow("work mode '3' unchanged") << '3' << '5' << -1 << int(M::DT_BLUETOOTH);
    QTest::newRow("zeros unchanged") << '\0' << '\0' << -1 << -1;
}

void tst_MainPage::workModeAndDataLink()
{
    QFETCH(char, workMode);
    QFETCH(char, dataLink);
    QFETCH(int, wm);
    QFETCH(int, dt);

    DrivenModel model;
    // Tick 0 has already set WM_ROVER and DT_RADIO from the baseline. Without these two lines the
    // rover rows would pass even if the check did nothing.
    model.setWmStatus(M::WM_STATIC);        // a value no row but the first would give...
    model.setDtStatus(M::DT_CSD);           // ...and one no row gives
    AttachedSegments::writeByte(Layout::WorkMode, quint8(workMode));
    AttachedSegments::writeByte(Layout::DataLink, quint8(dataLink));
    QSignalSpy wmChanged(&model, &M::wmStatusChanged);
    QSignalSpy dtChanged(&model, &M::dtStatusChanged);

    // Two calls on the same bytes tell a value that is set each time (two signals) from one that
    // is set only on a change (one signal). For the static row the count is the real evidence,
    // since its expected mode equals the starting one.
    model.onWorkModeCheck();
    model.onWorkModeCheck();
    QCOMPARE(int(model.wmStatus()), wm < 0 ? int(M::WM_STATIC) : wm);
    QCOMPARE(wmChanged.count(), wm < 0 ? 0 : 2);    // set on every check with a known code
    QCOMPARE(int(model.dtStatus()), dt < 0 ? int(M::DT_CSD) : dt);
    QCOMPARE(dtChanged.count(), dt < 0 ? 0 : 2);
}

void tst_MainPage::radioLinkDescriptionKeptForOtherLinks()
{
    AttachedSegments::writeText(Layout::RadioProtocol, "P");
    AttachedSegments::writeText(Layout::RadioChannel, "12", FieldAccess::TextFit::FillWidth);
    DrivenModel model;
    // The channel is padded with zeros to at least three digits: "12" becomes "012", while "1234"
    // further down stays whole.
    QCOMPARE(model.DataLinkDesc(), QStringLiteral("P/012"));
    QCOMPARE(model.dtStatus(), M::DT_RADIO);

    AttachedSegments::writeByte(Layout::DataLink, '6');
    // The channel changes together with the link, so a description rebuilt by mistake would read
    // "P/005" and be noticed. The old text has to stay, without a signal.
    AttachedSegments::writeText(Layout::RadioChannel, "5", FieldAccess::TextFit::FillWidth);
    QSignalSpy desc(&model, &M::dataLinkDescChanged);
    model.onWorkModeCheck();
    QCOMPARE(model.dtStatus(), M::DT_WIFI);
    QCOMPARE(model.DataLinkDesc(), QStringLiteral("P/012"));
    QCOMPARE(desc.count(), 0);

    AttachedSegments::writeByte(Layout::DataLink, '1');
    AttachedSegments::writeText(Layout::RadioChannel, "1234", FieldAccess::TextFit::FillWidth);
    model.onWorkModeCheck();
    QCOMPARE(model.DataLinkDesc(), QStringLiteral("P/1234"));
}

void tst_MainPage::solutionType_data()
{
    QTest::addColumn<int>("solutionStatus");
    QTest::addColumn<int>("st");
    QTest::newRow("none") << 0 << int(M::ST_INVALID);
    QTest::newRow("single") << 10 << int(M::ST_SINGLE);
    QTest::newRow("differential") << 21 << int(M::ST_DIFF);
    QTest::newRow("fixed") << 40 << int(M::ST_FIX);
    QTest::newRow("float") << 50 << int(M::ST_FLOAT);
    QTest::newRow("base") << 70 << int(M::ST_BASE);
    QTest::newRow("PPP") << 30 << int(M::ST_PPP);
    QTest::newRow("PPP converging") << 31 << int(M::ST_PPP_CONV);
}

void tst_MainPage::solutionType()
{
    QFETCH(int, solutionStatus);
    QFETCH(int, st);
    DrivenModel model;
    // Written after tick 0, so the two direct calls below are the first to see this code.
    writeInt32(Layout::SolutionStatus, solutionStatus);
    QSignalSpy changed(&model, &M::stStatusChanged);
    model.onSolTypeCheck();
    model.onSolTypeCheck();
    QCOMPARE(int(model.stStatus()), st);
    QCOMPARE(changed.count(), 2);       // set on every check
}

void tst_MainPage::statusIconsSignalOnlyOnAChange_data()
{
    // fields to write ("Field=c" per entry), the check, the property and its expected value.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("expected");

    // The disabled state wins over the connection byte: with BtEnable '0' the icon is off although
    // BtConnected says '1'.
    QTest::newRow("Bluetooth off") << QStringList{ "BtEnable=0", "BtConnected=1" } << "onBTStatusCheck" << "btStatus" << int(M::BT_OFF);
    QTest::newRow("Bluetooth connected") << QStringList{ "BtEnable=1", "BtConnected=1" } << "onBTStatusCheck" << "btStatus" << int(M::BT_CONNECTED);
    QTest::newRow("Bluetooth waiting") << QStringList{ "BtEnable=1", "BtConnected=0" } << "onBTStatusCheck" << "btStatus" << int(M::BT_UNCONNECTED);
    QTest::newRow("Wi-Fi off") << QStringList{ "WifiEnable=0" } << "onWifiStatusCheck" << "wfStatus" << int(M::WF_OFF);
    // Mode '0' gives WF_COONECTED even with the connect status at '0', and not WF_AP. In mode '1'
    // the connect status decides: '2' is connected and '1' is waiting.
    QTest::newRow("Wi-Fi access point") << QStringList{ "WifiEnable=1", "WifiMode=0", "WifiConnectStatus=0" } << "onWifiStatusCheck" << "wfStatus" << int(M::WF_COONECTED);
    QTest::newRow("Wi-Fi client connected") << QStringList{ "WifiEnable=1", "WifiMode=1", "WifiConnectStatus=2" } << "onWifiStatusCheck" << "wfStatus" << int(M::WF_COONECTED);
    QTest::newRow("Wi-Fi client waiting") << QStringList{ "WifiEnable=1", "WifiMode=1", "WifiConnectStatus=1" } << "onWifiStatusCheck" << "wfStatus" << int(M::WF_UNCONNECTED);
    QTest::newRow("cellular off") << QStringList{ "GprsEnable=0" } << "onGPRSStatusCheck" << "gprsStatus" << int(M::GPRS_DISABLED);
    QTest::newRow("cellular level 4") << QStringList{ "GprsEnable=1", "GprsStatus=2", "GprsSignalLevel=4" } << "onGPRSStatusCheck" << "gprsStatus" << int(M::GPRS_SIG_4);
    // The signal level counts only while GprsStatus is '2'. Here it is '1', so level 4 is ignored
    // and the icon shows no signal.
    QTest::newRow("cellular not connected") << QStringList{ "GprsEnable=1", "GprsStatus=1", "GprsSignalLevel=4" } << "onGPRSStatusCheck" << "gprsStatus" << int(M::GPRS_SIG_NO);
    QTest::newRow("USB disk") << QStringList{ "UsbDiskStatus=1" } << "onUSBDiskCheck" << "uDiskStatus" << int(M::UDISK_ON);
    QTest::newRow("no USB disk") << QStringList{ "UsbDiskStatus=0" } << "onUSBDiskCheck" << "uDiskStatus" << int(M::UDISK_OFF);
}

void tst_MainPage::statusIconsSignalOnlyOnAChange()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, check);
    QFETCH(QString, property);
    QFETCH(int, expected);

    DrivenModel model;
    // The property, its notify signal and the check are looked up by name, so one test body serves
    // every row.
    const QMetaProperty p = model.metaObject()->property(model.metaObject()->indexOfProperty(qPrintable(property)));
    // Start from a value that differs from the expected one, so the first check changes it.
    QVERIFY(p.write(&model, expected == 1 ? 2 : 1));
    // An entry such as "GprsSignalLevel=4" is split at the equals sign, and the first character
    // after it is stored as a character code, here '4'. An unknown field name ends the row with
    // that name as the message.
    for (const QString &f : qAsConst(fields)) {
        const QStringList parts = f.split(QLatin1Char('='));
        const Layout::Field *field = Layout::fieldByName(qPrintable(parts[0]));
        QVERIFY2(field, qPrintable(parts[0]));
        AttachedSegments::writeByte(*field, quint8(parts[1].at(0).toLatin1()));
    }
    // Created after the starting value was written, so that write is not counted. The first check
    // then changes the value and signals; the second finds it unchanged and stays silent, which
    // leaves exactly one signal.
    QSignalSpy changed(&model, p.notifySignal());
    QVERIFY(QMetaObject::invokeMethod(&model, qPrintable(check)));
    QVERIFY(QMetaObject::invokeMethod(&model, qPrintable(check)));
    QCOMPARE(p.read(&model).toInt(), expected);
    QCOMPARE(changed.count(), 1);
}

void tst_MainPage::recordingIconAlternates()
{
    AttachedSegments::writeByte(Layout::RecordStatus, '1');
    AttachedSegments::writeByte(Layout::DataRecordStatus, '1');
    DrivenModel model;
    QCOMPARE(model.acvStatus(), M::ACV_ON2);        // tick 0
    QString icons;
    for (int i = 0; i < 16; ++i) {                  // ticks 1..16; the record check on even ticks
        model.onCheck();
        // With i starting at 0 the call just made was tick i + 1, so an odd i means an even tick,
        // when the record check has run.
        if (i % 2 == 1)
            icons += QString::number(model.acvStatus());
    }
    // Together with tick 0 the sequence is 2, 2, 1, 1, 2, 2, 1, 1, 2: each icon stays for two
    // record checks, which is four ticks, and the pattern repeats after eight.
    QCOMPARE(icons, QStringLiteral("21122112"));    // ticks 2, 4, ..., 16

    AttachedSegments::writeByte(Layout::DataRecordStatus, '0');
    // RecordStatus is still '1' here, so DataRecordStatus alone is enough to turn the icon off.
    model.onRecordStatusCheck();
    QCOMPARE(model.acvStatus(), M::ACV_OFF);
}

void tst_MainPage::arrowOnARoverWithTheRadioShowsTwiceThenClearsTheFlag()
{
    DrivenModel model;
    AttachedSegments::writeByte(Layout::DifferDataStatus, '1');
    // Created after the test's own write of the flag, so it records the writes of the model only.
    TestSupport::WriteRecorder writes;
    model.onDataStatusCheck();
    QCOMPARE(model.dtsStatus(), M::DTS_DOWN);
    model.onDataStatusCheck();
    QCOMPARE(model.dtsStatus(), M::DTS_DOWN);
    QVERIFY(writes.records().isEmpty());
    // The first two checks showed the arrow and left the flag alone. This third one turns the
    // arrow off and resets the flag to '0', which is the single write recorded.
    model.onDataStatusCheck();
    QCOMPARE(model.dtsStatus(), M::DTS_OFF);
    QCOMPARE(AttachedSegments::readByte(Layout::DifferDataStatus), quint8('0'));
    QCOMPARE(writes.describe(), QStringList{ "2002:45=0" });

    // The service raises it again: two more checks with the arrow.
    AttachedSegments::writeByte(Layout::DifferDataStatus, '1');
    model.onDataStatusCheck();
    QCOMPARE(model.dtsStatus(), M::DTS_DOWN);
}

void tst_MainPage::arrowStaysOffInStaticModeAndOnABaseWithoutNtrip_data()
{
    QTest::addColumn<char>("workMode");
    QTest::addColumn<char>("dataLink");
    QTest::addColumn<char>("ntrip");
    // The static row has the NTRIP server at '4', the value that lets a base show its arrow, so
    // there the work mode alone keeps the arrow off. The base rows try values around '4', none of
    // which count as running.
    QTest::newRow("static, radio") << '0' << '1' << '4';
    QTest::newRow("base, mobile, NTRIP '0'") << '2' << '2' << '0';
    QTest::newRow("base, dual, NTRIP '3'") << '2' << '4' << '3';
    QTest::newRow("base, Wi-Fi, NTRIP '5'") << '2' << '6' << '5';
}

void tst_MainPage::arrowStaysOffInStaticModeAndOnABaseWithoutNtrip()
{
    QFETCH(char, workMode);
    QFETCH(char, dataLink);
    QFETCH(char, ntrip);
    AttachedSegments::writeByte(Layout::WorkMode, quint8(workMode));
    AttachedSegments::writeByte(Layout::DataLink, quint8(dataLink));
    AttachedSegments::writeByte(Layout::NtripServerStatus, quint8(ntrip));
    AttachedSegments::writeByte(Layout::DifferDataStatus, '1');
    DrivenModel model;
    TestSupport::WriteRecorder writes;
    QSignalSpy changed(&model, &M::dtsStatusChanged);
    for (int i = 0; i < 5; ++i) {
        model.onDataStatusCheck();
        QCOMPARE(model.dtsStatus(), M::DTS_OFF);
    }
    QCOMPARE(changed.count(), 5);       // set on every check
    // An arrow that is never shown also never consumes the flag: it stays at '1', so the base can
    // show it at once when the server comes up.
    QVERIFY(writes.records().isEmpty());
    QCOMPARE(AttachedSegments::readByte(Layout::DifferDataStatus), quint8('1'));

    // The NTRIP server comes up: the base shows its arrow.
    if (workMode == '2') {
        AttachedSegments::writeByte(Layout::NtripServerStatus, '4');
        model.onDataStatusCheck();
        QCOMPARE(model.dtsStatus(), M::DTS_UP);
    }
}

void tst_MainPage::arrowAlternatesWithTwoWayTrafficOnWifi()
{
    // Rover and base give the same pattern for '2'. The base does so with the NTRIP status at '0'
    // from the baseline, which would keep its arrow off if the flag were '1'.
    for (char workMode : { '1', '2' }) {
        AttachedSegments::writeByte(Layout::WorkMode, quint8(workMode));
        AttachedSegments::writeByte(Layout::DataLink, '6');
        AttachedSegments::writeByte(Layout::DifferDataStatus, '0');
        // A new model for each mode starts the alternation afresh. The flag is '0' during its
        // construction, so tick 0 does not use up the first arrow and the sequence begins with up.
        DrivenModel model;      // its first check saw no traffic
        AttachedSegments::writeByte(Layout::DifferDataStatus, '2');
        TestSupport::WriteRecorder writes;
        QString arrows;
        for (int i = 0; i < 5; ++i) {
            model.onDataStatusCheck();
            arrows += model.dtsStatus() == M::DTS_UP ? 'U' : model.dtsStatus() == M::DTS_DOWN ? 'D' : 'O';
        }
        QCOMPARE(arrows, QStringLiteral("UDUDU"));
        QVERIFY(writes.records().isEmpty());
    }
}

// Several pages' models read the flag; only the one whose arrow is on screen clears it. A quicker
// model on another page then takes no raise away from that arrow: each raise shows for two checks.
void tst_MainPage::onlyTheModelShowingTheArrowClearsTheFlag()
{
    DrivenModel arrow;
    DrivenModel follower;
    follower.setShowsDataArrow(false);
    QString arrows;
    QString followed;
    const auto letter = [](const M &m) { return m.dtsStatus() == M::DTS_DOWN ? 'D' : 'O'; };
    // Each raise gives the arrow model three checks and the follower six, a whole number of
    // three-check cycles for both. Each new raise therefore finds them at the start of their
    // cycle, and four rounds show that nothing drifts.
    for (int raise = 0; raise < 4; ++raise) {
        AttachedSegments::writeByte(Layout::DifferDataStatus, '1');
        for (int i = 0; i < 3; ++i) {
            // The follower checks twice as often, as a 250 ms page beside a 500 ms one.
            for (int k = 0; k < 2; ++k) {
                // Per raise the follower sees D D, then O D, then D O, with the arrow model's D,
                // D, O after each pair. At its off checks the follower only restarts its own
                // count; had it cleared the flag at its third check, the arrow model would have
                // lost its second D.
                follower.onDataStatusCheck();
                followed += letter(follower);
            }
            arrow.onDataStatusCheck();
            arrows += letter(arrow);
        }
        QCOMPARE(AttachedSegments::readByte(Layout::DifferDataStatus), quint8('0'));
    }
    QCOMPARE(arrows, QStringLiteral("DDO").repeated(4));
    QCOMPARE(followed, QStringLiteral("DDODDO").repeated(4));

    // Alone, a follower leaves the flag raised and shows it in its own rhythm.
    AttachedSegments::writeByte(Layout::DifferDataStatus, '1');
    // Recording starts before the model is built, so tick 0 is covered as well. That check still
    // runs with the arrow shown, since setShowsDataArrow(false) comes later, but the first check
    // of a raise writes nothing.
    TestSupport::WriteRecorder writes;
    DrivenModel alone;
    alone.setShowsDataArrow(false);
    followed.clear();
    for (int i = 0; i < 6; ++i) {
        alone.onDataStatusCheck();
        followed += letter(alone);
    }
    // Counting tick 0 the sequence is D, D, O, D, D, O, D: two checks on and one off, repeated for
    // as long as the flag stays at '1'.
    QCOMPARE(followed, QStringLiteral("DODDOD"));   // the first check (tick 0) counted once already
    QVERIFY(writes.records().isEmpty());
    QCOMPARE(AttachedSegments::readByte(Layout::DifferDataStatus), quint8('1'));
}

void tst_MainPage::anInactiveModelRunsOnlyItsHiddenChecks_data()
{
    QTest::addColumn<int>("hidden");
    QTest::newRow("nothing") << int(M::HC_NONE);
    QTest::newRow("time") << int(M::HC_TIME);
    QTest::newRow("work mode") << int(M::HC_WORKMODE);
    QTest::newRow("battery") << int(M::HC_BATTERY);
    QTest::newRow("power request") << int(M::HC_POWER_REQUEST);
    QTest::newRow("the home screen's") << int(M::HC_TIME | M::HC_WORKMODE | M::HC_POWER_REQUEST);
}

// Out of view a model runs only the checks its page keeps, on their usual ticks, and rests its
// timer when there are none. Made active, it reads the rest at once, before it says so, and does
// not run the kept checks a second time (the time check is the home screen's beat).
void tst_MainPage::anInactiveModelRunsOnlyItsHiddenChecks()
{
    QFETCH(int, hidden);
    // Minute 1 and charge 10 are what tick 0 reads. The later values 42 and 33 differ from them,
    // so a check that runs, or wrongly does not run, is visible in the properties.
    writeInt32(Layout::TimeMinute, 1);
    writeInt32(Layout::ElectricQuantity, 10);
    DrivenModel model;                  // tick 0 done: rover, radio, nothing tracked
    model.setHiddenChecks(hidden);
    model.setActive(false);
    QTRY_COMPARE(model.checkTimer()->isActive(), hidden != M::HC_NONE);
    QSignalSpy time(&model, &M::timeStringChanged);
    QSignalSpy shutdown(Application::instance(), &Application::shutdown);
    // The fields change after the model went inactive, so the ticks below pick up only what the
    // kept checks read.
    writeInt32(Layout::TimeMinute, 42);
    AttachedSegments::writeByte(Layout::WorkMode, '2');
    writeInt32(Layout::ElectricQuantity, 33);
    writeInt32(Layout::SvCount, 9);
    AttachedSegments::writeByte(Layout::DifferDataStatus, '1');
    AttachedSegments::writeFlag(Layout::ShutdownFlag2, '1');
    const QString before = model.TimeString();

    // Ticks are counted while the model is inactive, too. Twelve is enough for the rarest of the
    // kept checks: the time comes on 4, 8 and 12, the power request on 5 and 10, and the battery
    // on 12.
    for (int i = 0; i < 12; ++i)        // ticks 1 to 12
        model.onCheck();
    QCOMPARE(time.count(), hidden & M::HC_TIME ? 3 : 0);
    QCOMPARE(model.wmStatus(), hidden & M::HC_WORKMODE ? M::WM_BASE : M::WM_ROVER);
    QCOMPARE(model.bttValue(), hidden & M::HC_BATTERY ? 33 : 10);
    QCOMPARE(shutdown.count(), hidden & M::HC_POWER_REQUEST ? 2 : 0);
    QCOMPARE(model.svNum(), 0);         // never kept
    QCOMPARE(model.dtsStatus(), M::DTS_OFF);
    QCOMPARE(model.isActive(), false);

    bool currentWhenSaid = false;
    // The slot runs directly inside setActive(), so it sees the properties as they are when the
    // signal goes out. Had the model signalled before reading, svNum would still be 0 here and the
    // flag would stay false.
    connect(&model, &M::activeChanged, &model, [&] {
        currentWhenSaid = model.svNum() == 9 && model.wmStatus() == M::WM_BASE && model.bttValue() == 33;
    });
    model.setActive(true);
    QVERIFY(currentWhenSaid);
    // On the radio link the base shows its arrow with the NTRIP status at '0'; the server is
    // needed on the links tested in arrowStaysOffInStaticModeAndOnABaseWithoutNtrip().
    QCOMPARE(model.dtsStatus(), M::DTS_UP);        // the base sends
    // A kept time check stays at its three signals, because activation does not repeat it.
    // Otherwise the one signal comes from the read on activation.
    QCOMPARE(time.count(), hidden & M::HC_TIME ? 3 : 1);
    QVERIFY(model.TimeString() != before);
    QTRY_VERIFY(model.checkTimer()->isActive());
    AttachedSegments::writeFlag(Layout::ShutdownFlag2, '0');
}

void tst_MainPage::satellitesInUseAreLimitedByTheTrackedCount()
{
    DrivenModel model;
    // The table holds 6 GPS and 7 BDS satellites in use, 13 in all, but only 10 are tracked, so
    // the in-use total is cut to 10 while the counts per system keep their full values.
    writeInt32(Layout::SvCount, 10);
    writeSatellites({ "GPS", "GPS", "GPS", "GPS", "GPS", "GPS", "BDS", "BDS", "BDS", "BDS", "BDS", "BDS", "BDS" });
    // svUStatusChanged is shared by the in-use total and the counts per system, so its number adds
    // up the changes of all of them.
    QSignalSpy used(&model, &M::svUStatusChanged);
    QSignalSpy tracked(&model, &M::svStatusChanged);

    model.onSatNumCheck();
    QCOMPARE(model.svNum(), 10);
    QCOMPARE(model.svGPSNum(), 6);
    QCOMPARE(model.svBDSNum(), 7);
    QCOMPARE(model.svGLONum(), 0);
    QCOMPARE(model.svNumInUse(), 10);
    QCOMPARE(tracked.count(), 1);
    QCOMPARE(used.count(), 3);          // GPS, BDS, in use

    // While the sum (13) exceeds the tracked count, the in-use count is written on every check.
    model.onSatNumCheck();
    QCOMPARE(tracked.count(), 1);
    QCOMPARE(used.count(), 4);

    // With 20 tracked the sum of 13 fits, so the total rises from 10 to 13 with one signal. The
    // following check finds nothing changed and no longer needs the limit, so the count stays at
    // 5.
    writeInt32(Layout::SvCount, 20);
    model.onSatNumCheck();
    QCOMPARE(model.svNumInUse(), 13);
    model.onSatNumCheck();
    QCOMPARE(used.count(), 5);
}

void tst_MainPage::batteryTemperaturesAndStorage()
{
    DrivenModel model;
    writeInt32(Layout::ElectricQuantity, 55);
    // baseline() does not reset the power source, and firstCheckShowsTheDeviceAtOnce() expects it
    // to be '0', so this test has to stay after that one.
    AttachedSegments::writeByte(Layout::PowerSource, '1');
    writeFloat32(Layout::MainTemperature, -12.25f);
    writeFloat32(Layout::OemTemperature, 48.0f);
    writeFloat32(Layout::TotalCapacity, 7.5f);
    writeFloat32(Layout::FreeCapacity, 7.5f);
    QSignalSpy battery(&model, &M::bttValueChanged);
    QSignalSpy oem(&model, &M::oemTempChanged);

    model.onBttStatusCheck();
    model.onTemperatureCheck();
    model.onDiskCapacityCheck();
    QCOMPARE(model.bttValue(), 55);
    QCOMPARE(model.powerSource(), int('1'));
    // One check, two signals: the charge and the power source each send bttValueChanged.
    QCOMPARE(battery.count(), 2);
    QCOMPARE(model.MainTemperature(), -12.25f);
    QCOMPARE(model.OEMTemperature(), 48.0f);
    // A medium with as much free as total space has nothing used: 7.5 - 7.5 = 0.
    QCOMPARE(model.UsedCapacity(), 0.0f);

    model.onTemperatureCheck();         // unchanged values signal again
    QCOMPARE(oem.count(), 2);
}

CORVANE_TEST_MAIN_PANEL(tst_MainPage)
#include "tst_mainpage.moc"
