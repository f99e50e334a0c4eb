/*
 * Checks the simulated receiver within one process: plain buffers stand in for the shared
 * segments, and the tests pass in the time, so an hour of drift takes no waiting. The first tests
 * call the value generators directly with a seed and a time. The later ones publish a receiver
 * into the buffers, write fields by name as the panel would, call step() with a later time, then
 * compare the console lines it returns and the fields it leaves. Test and receiver meet only in
 * those buffers, through the views in segs. A request is written values first, then its flag, then
 * the summary or pending byte that lets the receiver act on it.
 */
#include "TestSupport.h"

#include "../../tools/receiver-sim/SimFields.h"
#include "../../tools/receiver-sim/SimRules.h"

#include <cmath>
#include <cstring>

// The simulated receiver over plain buffers and a clock of the test's own: the value generators,
// what a published receiver looks like, and how each raised flag is consumed.
class tst_Rules : public QObject
{
    Q_OBJECT

private slots:
    void positionStaysWithinCentimetresOfItsPlace();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row, so the two names must change together.
    void solutionMovesThroughSingleFloatFixed_data();
    void solutionMovesThroughSingleFloatFixed();
    void batteryDrainsAndCharges_data();
    void batteryDrainsAndCharges();
    void satellitesCoverTheFiveSystems();

    void publishedReceiverIsComplete();
    void stillReceiverDoesNotMove();
    void livingReceiverMoves();

    void changeAndActionRequests_data();
    void changeAndActionRequests();
    void groupFlagWithoutSummaryIsLeftAlone();
    void summaryWithoutGroupFlagIsLowered();
    void selfCheckGoesFromTestingToResults();
    void selfCheckEndsWithTheChosenCodes();
    void watchdogSaysWhenThePanelStopsFeeding();
    void keyEventsAreConsumed();
};

namespace {

// The eight segments as zero-filled buffers of the table's sizes.
struct Segments8
{
    // Owns the memory that segs points into. The views hold raw pointers, so these arrays must not
    // be resized or assigned again once the constructor has run.
    QByteArray bytes[Layout::SegmentCount];
    SimFields::SegmentSet segs;

    Segments8()
    {
        for (const Layout::Segment &s : Layout::SegmentTable) {
            // The id serves as the index into both arrays, so ids have to stay within 0 to
            // SegmentCount - 1 and be distinct.
            const int i = static_cast<int>(s.id);
            bytes[i] = QByteArray(s.size, '\0');
            // The address is taken after the assignment above, which gives bytes[i] its final
            // buffer; taken earlier, it would point at the old one.
            segs.views[i] = FieldAccess::SegmentView {
                reinterpret_cast<std::uint8_t *>(bytes[i].data()), s.size, s.key };
        }
    }

    // A name that does not resolve is a mistake in the test itself, so it ends the whole program
    // through qFatal instead of failing one check. Indexed names such as "SatUsed[3]" resolve here
    // too.
    Layout::Field field(const QString &name) const
    {
        Layout::Field f {};
        QString error;
        if (!SimFields::resolve(name, &f, &error))
            qFatal("%s", qPrintable(error));
        return f;
    }
    // Takes the value as text, encodes it for the field's type and stores it through the views,
    // where the receiver finds it at its next step. A failed check returns from set() only: the
    // failure is recorded, but the calling test carries on.
    void set(const QString &name, const QString &value)
    {
        QByteArray encoded;
        QString error;
        const Layout::Field f = field(name);
        QVERIFY2(SimFields::encode(f, value, &encoded, &error), qPrintable(error));
        QVERIFY(SimFields::store(f, encoded, segs));
    }
    QString get(const QString &name) const { return SimFields::decode(field(name), segs); }
    // Reads the number itself from a Layout constant, where get() goes by name and gives text;
    // used for counts and states that are compared as integers.
    int int32(const Layout::Field &f) const { return FieldAccess::readInt32(segs[f.segment], f.offset); }
};

// Takes radians and treats the ground between the two points as flat, on a sphere of radius
// 6378137 m, which is good enough for distances of centimetres. A latitude difference of
// 0.000000001 rad comes out as about 6.4 mm. The east part shrinks with the cosine of the
// latitude, because meridians draw together towards the poles.
double metresBetween(double lat1, double lon1, double lat2, double lon2)
{
    const double north = (lat2 - lat1) * 6378137.0;
    const double east = (lon2 - lon1) * 6378137.0 * std::cos(lat1);
    return std::hypot(north, east);
}

// The eight segments with the simulated receiver published into them at time 0, as most tests
// start; step() runs the receiver on to a later time.
struct PublishedSegments : Segments8
{
    // The buffers and views belong to the base class, so they are ready before receiver is built
    // from segs. The default Config is seed 1 with a still receiver, so that a test sees no
    // console lines or changes but those it asked for; a test of movement passes false as the
    // second value.
    explicit PublishedSegments(const SimRules::Config &config = SimRules::Config { 1, true })
        : receiver(segs, config)
    {
        receiver.publishInitial(0);
    }
    // Returns the console lines of this one step; an empty list means there was nothing to report.
    // The tests pass times that grow from call to call.
    QStringList step(double seconds) { return receiver.step(seconds); }

    SimRules::Receiver receiver;
};

} // namespace

void tst_Rules::positionStaysWithinCentimetresOfItsPlace()
{
    for (std::uint32_t seed : { 1u, 2u, 3u }) {
        const SimRules::Place &place = SimRules::placeFor(seed);
        const double lat0 = place.latitudeDeg * M_PI / 180.0;
        const double lon0 = place.longitudeDeg * M_PI / 180.0;
        double farthest = 0;
        // Samples one simulated hour every 7 s, which makes 515 positions for each seed.
        for (double t = 0; t < 3600; t += 7) {
            const SimRules::Position p = SimRules::positionAt(seed, t);
            const double d = metresBetween(lat0, lon0, p.latitude, p.longitude);
            // North and east may each be off by the full drift at the same moment, and the
            // diagonal is then 1.41 times as long; the factor 1.5 leaves room for that. Height is
            // a single axis, so the next check uses the plain limit.
            QVERIFY2(d <= SimRules::MaxDriftMetres * 1.5, place.name);
            QVERIFY(std::fabs(p.height - place.height) <= SimRules::MaxDriftMetres);
            farthest = std::max(farthest, d);
        }
        // The upper limit alone would also pass for a position that never changes, so the farthest
        // sample must be more than 5 mm away.
        QVERIFY2(farthest > 0.005, place.name);     // it does drift
    }
    // Radians, signs of the hemispheres kept: seed 2 stands south of the equator, east of Greenwich.
    const SimRules::Position sydney = SimRules::positionAt(2, 0);
    // The lower bound also catches a value left in degrees: -34 would be far below -1.57.
    QVERIFY(sydney.latitude < 0 && sydney.latitude > -M_PI / 2);
    // 2.6 to 2.7 rad is about 149 to 155 degrees east.
    QVERIFY(sydney.longitude > 2.6 && sydney.longitude < 2.7);
}

void tst_Rules::solutionMovesThroughSingleFloatFixed_data()
{
    QTest::addColumn<double>("since");
    QTest::addColumn<bool>("base");
    QTest::addColumn<int>("code");
    // The rows sit on both sides of each limit: 7.9 s is still single and 8.0 s is float, 19.9 s
    // is still float and 20.0 s is fixed.
    QTest::newRow("just acquired") << 0.0 << false << SimRules::SolutionSingle;
    QTest::newRow("still single") << 7.9 << false << SimRules::SolutionSingle;
    QTest::newRow("float") << 8.0 << false << SimRules::SolutionFloat;
    QTest::newRow("last float") << 19.9 << false << SimRules::SolutionFloat;
    QTest::newRow("fixed") << 20.0 << false << SimRules::SolutionFixed;
    // The fix drops to float at 120 s and is back by 126 s; the rows do not pin the moment in
    // between at which it returns.
    QTest::newRow("fix lost for a moment") << 120.0 << false << SimRules::SolutionFloat;
    QTest::newRow("fixed again") << 126.0 << false << SimRules::SolutionFixed;
    // At 3 s a rover would still be single, so this row shows that the base flag wins over the
    // elapsed time.
    QTest::newRow("base station") << 3.0 << true << SimRules::SolutionBase;
}

void tst_Rules::solutionMovesThroughSingleFloatFixed()
{
    QFETCH(double, since);
    QFETCH(bool, base);
    QFETCH(int, code);
    QCOMPARE(SimRules::solutionStatusAt(since, base), code);
}

void tst_Rules::batteryDrainsAndCharges_data()
{
    QTest::addColumn<double>("charge");
    QTest::addColumn<bool>("external");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("expected");
    QTest::newRow("drains a percent a minute") << 50.0 << false << 60.0 << 49.0;
    QTest::newRow("charges two a minute") << 50.0 << true << 60.0 << 52.0;
    // Ten minutes would take 10 % from a charge of 0.5 %, giving -9.5, so the result has to be
    // held at 0. In the next row 99.5 + 20 is held at 100 in the same way.
    QTest::newRow("never below empty") << 0.5 << false << 600.0 << 0.0;
    QTest::newRow("never above full") << 99.5 << true << 600.0 << 100.0;
}

void tst_Rules::batteryDrainsAndCharges()
{
    QFETCH(double, charge);
    QFETCH(bool, external);
    QFETCH(double, seconds);
    QFETCH(double, expected);
    // Uses an absolute tolerance because one row expects 0.0, where the relative comparison that
    // QCOMPARE makes for doubles leaves no room for rounding.
    QVERIFY(std::fabs(SimRules::chargeAfter(charge, external, seconds) - expected) < 1e-9);
    // Does not depend on the row; it only asks that a full battery shows a higher voltage than one
    // at 10 %.
    QVERIFY(SimRules::batteryVoltageFor(100) > SimRules::batteryVoltageFor(10));
}

void tst_Rules::satellitesCoverTheFiveSystems()
{
    // Collects the different satellite counts met over 20 minutes; two or more of them show that
    // the number in view changes.
    QSet<int> sizes;
    for (double t = 0; t < 1200; t += 30) {
        const QVector<SimRules::Satellite> sats = SimRules::satellitesAt(1, t);
        QVERIFY(sats.size() <= Layout::SatelliteEntryCount);
        QMap<QString, int> perSystem;
        int used = 0;
        for (const SimRules::Satellite &s : sats) {
            ++perSystem[QString::fromLatin1(s.system)];
            used += s.used;
        }
        // QMap returns its keys sorted, so the expected list must stay in alphabetical order. A
        // system with no satellite at any one sample fails here, as its key is then missing.
        QCOMPARE(perSystem.keys(), QStringList({ "BDS", "GALILEO", "GLONASS", "GPS", "QZSS" }));
        // Some satellites, but not all, must take part in the solution, so that the used count and
        // the total can be told apart.
        QVERIFY(used > 0 && used < sats.size());
        sizes.insert(sats.size());
    }
    QVERIFY2(sizes.size() > 1, "satellites rise and set");
    // The same seed and time give the same sky.
    QCOMPARE(SimRules::satellitesAt(5, 300).size(), SimRules::satellitesAt(5, 300).size());
}

void tst_Rules::publishedReceiverIsComplete()
{
    // Built from Segments8 and not PublishedSegments, because the stale flags below have to be in
    // place before publishInitial() runs.
    Segments8 seg;
    // Fills the first 128 bytes of the action segment with raised flags, as if left by an earlier
    // run. The check for raised flags further down then shows that publishing lowers them. The
    // segment must be at least 128 bytes long.
    std::memset(seg.bytes[static_cast<int>(Layout::SegmentId::KeyAction)].data(), '1', 128);
    SimRules::Receiver receiver(seg.segs, SimRules::Config { 1, true });
    receiver.publishInitial(0);

    // Every capability list and identity text is there.
    for (const char *name : { "DataLinkList", "RadioProtocolList", "SampleIntervalList", "DiffTypeList",
                              "DeviceSN", "OemVersion", "FirmwareVersion", "WifiSSID", "WifiIP", "EthIP",
                              "EthMask", "EthGateway", "EthHttpPort", "EthFtpPort", "RadioProtocol" })
        QVERIFY2(!seg.get(QLatin1String(name)).isEmpty(), name);
    const QStringList words { "NO_DATALINK", "UHF", "CELLULAR_NET", "EXT", "DUAL", "BLUETOOTH", "WIFI",
                              "DUET", "ETHERNET" };
    // split() keeps empty parts, so a doubled or trailing '|' fails as well: an empty string is
    // not among the words.
    for (const QString &w : seg.get("DataLinkList").split(QLatin1Char('|')))
        QVERIFY2(words.contains(w), qPrintable(w));
    QVERIFY(seg.get("DataLinkList").size() >= 12);
    QVERIFY(seg.get("DeviceSN").mid(7, 2) != QLatin1String("56"));

    // The satellite table ends at its count, and the counts agree with it.
    const int count = SimFields::satelliteCount(seg.segs);
    QVERIFY(count > 20);
    QCOMPARE(seg.int32(Layout::SvCount), count);
    int used = 0;
    for (int i = 0; i < count; ++i)
        used += seg.get(QStringLiteral("SatUsed[%1]").arg(i)).toInt();
    // The number used in the solution is held against the sum of the used marks in the table, not
    // against the number of entries.
    QCOMPARE(seg.int32(Layout::SolutionSvCount), used);
    QCOMPARE(seg.get(QStringLiteral("SatEntryValid[%1]").arg(count)), QStringLiteral("0"));

    // Every flag is lowered, a stale one from before included.
    QCOMPARE(SimFields::raisedFlagLines(seg.segs), QStringList());
    // '1' is not accepted, since that is what a module shows while it is being tested; a newly
    // published receiver already has results.
    for (int m = 0; m < SimRules::SelfCheckModules; ++m)
        QVERIFY(QByteArray("2358").contains(seg.get(SimRules::selfCheckField(m).name).toLatin1()));
}

void tst_Rules::stillReceiverDoesNotMove()
{
    PublishedSegments seg;
    QByteArray before[Layout::SegmentCount];
    for (int i = 0; i < Layout::SegmentCount; ++i)
        before[i] = seg.bytes[i];
    for (double t = 0.05; t < 10; t += 0.5)
        QVERIFY(seg.step(t).isEmpty());
    for (int i = 0; i < Layout::SegmentCount; ++i)
        QVERIFY2(seg.bytes[i] == before[i], Layout::SegmentTable[i].name);
    // A still receiver shows a fixed solution within these 10 s, whereas one that moves needs 20 s
    // to get there.
    QCOMPARE(seg.int32(Layout::SolutionStatus), SimRules::SolutionFixed);
}

void tst_Rules::livingReceiverMoves()
{
    // Passing false lets time act on the values; this is why the solution starts at single in the
    // next check.
    PublishedSegments seg(SimRules::Config { 1, false });
    QCOMPARE(seg.int32(Layout::SolutionStatus), SimRules::SolutionSingle);
    const QString lat = seg.get("Latitude");
    const int charge = seg.int32(Layout::ElectricQuantity);
    QCOMPARE(seg.get("DifferDataStatus"), QStringLiteral("1"));     // rover on the radio link
    // Lowered here so that the '1' found after the loop can only have been written again by the
    // receiver.
    seg.set("DifferDataStatus", "0");                                 // as the panel does
    // 90 s lies past the 20 s needed for a fix and before the short loss at 120 s, so the status
    // after the loop must be fixed.
    for (double t = 0.5; t <= 90; t += 0.5)
        seg.step(t);
    QVERIFY(seg.get("Latitude") != lat);
    QCOMPARE(seg.int32(Layout::SolutionStatus), SimRules::SolutionFixed);
    QVERIFY(seg.int32(Layout::ElectricQuantity) < charge);     // 1.5 % in 90 s on the battery
    QCOMPARE(seg.get("DifferDataStatus"), QStringLiteral("1"));
    // On external power it charges.
    seg.set("PowerSource", "1");
    // Read after the drain and before charging, so the next 90 s, worth about 3 %, must lift the
    // charge above it.
    const int low = seg.int32(Layout::ElectricQuantity);
    for (double t = 90.5; t <= 180; t += 0.5)
        seg.step(t);
    QVERIFY(seg.int32(Layout::ElectricQuantity) > low);
    QVERIFY(FieldAccess::readFloat32(seg.segs[Layout::SegmentId::AccessoryInfo], Layout::ExtPowerVoltage.offset) > 5);
}

void tst_Rules::changeAndActionRequests_data()
{
    // Values to write first (as the panel writes them), the flags to raise in order, then what the
    // receiver must show and the console line it must print.
    QTest::addColumn<QStringList>("values");    // "Name=value"
    QTest::addColumn<QStringList>("flags");     // "Name=value", raised in this order
    // May be empty: the row then checks only the console line and that the flags are lowered.
    QTest::addColumn<QStringList>("expected");  // "Name=value" afterwards
    QTest::addColumn<QString>("line");

    // The group flag comes before the summary, since the summary is what makes the receiver look
    // at the groups; raised first, it could be consumed before the group flag is there.
    QTest::newRow("work mode") << QStringList { "WorkMode=2" }
                               << QStringList { "ChangeWorkMode=1", "ChangeSummary=1" }
                               << QStringList { "WorkMode=2" } << "work mode -> 2";
    QTest::newRow("data link") << QStringList { "DataLink=6" }
                               << QStringList { "ChangeWorkMode=1", "ChangeSummary=1" }
                               << QStringList { "DataLink=6" } << "data link -> 6";
    QTest::newRow("differential format") << QStringList { "DiffType=RTCM33" }
                               << QStringList { "ChangeWorkMode=1", "ChangeSummary=1" }
                               << QStringList {} << "differential format -> RTCM33";
    // Raises the flags with no value written, so the line shows the published work mode and data
    // link, both 1.
    QTest::newRow("nothing changed") << QStringList {}
                               << QStringList { "ChangeWorkMode=1", "ChangeSummary=1" }
                               << QStringList {} << "work mode group unchanged (work mode 1, data link 1)";
    // Only the address is written; mask, gateway and ports in the expected line come from what was
    // published at the start.
    QTest::newRow("ethernet, fixed") << QStringList { "EthDhcp=0", "EthIP=10.1.2.3" }
                               << QStringList { "ChangeEthernet=1", "ChangeSummary=2" }
                               << QStringList {} << "ethernet -> 10.1.2.3 mask 255.255.255.0 gateway 192.168.1.1, http 80, ftp 21";
    QTest::newRow("ethernet, DHCP") << QStringList { "EthDhcp=1" }
                               << QStringList { "ChangeEthernet=1", "ChangeSummary=2" }
                               << QStringList {} << "ethernet -> DHCP";
    QTest::newRow("SIM card") << QStringList { "SimCardSelect=0" }
                               << QStringList { "ChangeSimCard=1", "ChangeSummary=1" }
                               << QStringList {} << "SIM card -> external";
    QTest::newRow("Wi-Fi off") << QStringList { "WifiEnable=0" }
                               << QStringList { "ChangeWifi=1", "ChangeSummary=1" }
                               << QStringList { "WifiConnectStatus=0" } << "Wi-Fi -> off, client";
    QTest::newRow("Wi-Fi access point") << QStringList { "WifiMode=0" }
                               << QStringList { "ChangeWifi=1", "ChangeSummary=1" }
                               << QStringList { "WifiConnectStatus=0" } << "Wi-Fi -> on, access point";
    QTest::newRow("radio") << QStringList { "RadioProtocol=VQL310", "RadioChannel=1234" }
                               << QStringList { "ChangeRadio=1", "ChangeSummary=1" }
                               << QStringList {} << "radio -> VQL310, channel 1234, power high, air 9600 baud, data 115200 baud";
    QTest::newRow("language") << QStringList { "Language=0" }
                               << QStringList { "ChangeLanguage=1", "ChangeSummary=1" }
                               << QStringList { "Language=0" } << "language -> 0";
    // One step takes in a change group and an action together. Other console lines may appear
    // beside the expected one, because the test looks for a single match and does not compare the
    // whole log.
    QTest::newRow("base start") << QStringList { "WorkMode=2", "BaseStartFlag=1" }
                               << QStringList { "ChangeWorkMode=1", "ChangeSummary=1", "ActionBase=2", "ActionSummary=1" }
                               << QStringList { "BaseStatus=2" } << "base station -> start (RTCM32)";
    // The action byte is 2 as for a start; the base status already being 2 turns it into a
    // restart.
    QTest::newRow("base restart with a new format") << QStringList { "WorkMode=2", "BaseStatus=2", "DiffType=CMR" }
                               << QStringList { "ChangeWorkMode=1", "ChangeSummary=1", "ActionBase=2", "ActionSummary=1" }
                               << QStringList { "BaseStatus=2" } << "base station -> restart (CMR)";
    QTest::newRow("base stop") << QStringList { "BaseStatus=2", "BaseStartFlag=0" }
                               << QStringList { "ActionBase=1", "ActionSummary=1" }
                               << QStringList { "BaseStatus=0" } << "base station -> stop";
    QTest::newRow("record start") << QStringList { "RecordSampleInterval=5", "RecordStartFlag=1" }
                               << QStringList { "ActionRecord=2", "ActionSummary=1" }
                               << QStringList { "RecordStatus=1", "DataRecordStatus=1" }
                               << "recording -> start (sample 5, file 1 h, type 0)";
    // Again the same action byte as a start, with the status written beforehand deciding that it
    // is a restart. The sample interval of 1 is the published value.
    QTest::newRow("record restart") << QStringList { "RecordStatus=1", "RecordFileInterval=24" }
                               << QStringList { "ActionRecord=2", "ActionSummary=1" }
                               << QStringList { "RecordStatus=1", "DataRecordStatus=1" }
                               << "recording -> restart (sample 1, file 24 h, type 0)";
    QTest::newRow("record stop") << QStringList { "RecordStatus=1", "DataRecordStatus=1" }
                               << QStringList { "ActionRecord=1", "ActionSummary=1" }
                               << QStringList { "RecordStatus=0", "DataRecordStatus=0" } << "recording -> stop";
    QTest::newRow("power save on") << QStringList {}
                               << QStringList { "ActionPowerSave=2", "ActionSummary=1" }
                               << QStringList { "PowerSaveEnable=1" } << "power saving -> on";
    QTest::newRow("power save off") << QStringList { "PowerSaveEnable=1" }
                               << QStringList { "ActionPowerSave=1", "ActionSummary=1" }
                               << QStringList { "PowerSaveEnable=0" } << "power saving -> off";
    QTest::newRow("USB mode") << QStringList { "UsbMode=1" }
                               << QStringList { "ActionUsbMode=1", "ActionSummary=1" }
                               << QStringList {} << "USB mode -> 1";
    // Moves three settings away from their defaults first, so that the expected values can only
    // come from the reset.
    QTest::newRow("factory reset") << QStringList { "WorkMode=0", "Language=0", "EthIP=1.2.3.4" }
                               << QStringList { "ActionFactoryReset=1", "ActionSummary=1" }
                               << QStringList { "WorkMode=1", "Language=1", "EthIP=192.168.1.120" }
                               << "factory settings -> restored";
    QTest::newRow("clear ephemeris") << QStringList {}
                               << QStringList { "ActionClearEphemeris=1", "ActionSummary=1" }
                               << QStringList {} << "ephemeris -> cleared";
    QTest::newRow("reboot") << QStringList {} << QStringList { "ActionReboot=1", "ActionSummary=1" }
                               << QStringList {} << "reboot -> requested";
    // The power key's event and its pending byte go up along with the action, and all four flags
    // must be lowered by the one step.
    QTest::newRow("power off") << QStringList {}
                               << QStringList { "PowerOffEvent=1", "KeyEventPending=1", "ActionPowerOff=1", "ActionSummary=1" }
                               << QStringList {} << "power off -> requested";
    QTest::newRow("GNSS board reset 1") << QStringList {} << QStringList { "ActionOemReset1=1", "ActionSummary=1" }
                               << QStringList {} << "GNSS board reset -> kind 1";
    QTest::newRow("GNSS board reset 2") << QStringList {} << QStringList { "ActionOemReset2=1", "ActionSummary=1" }
                               << QStringList {} << "GNSS board reset -> kind 2";
}

void tst_Rules::changeAndActionRequests()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, flags);
    QFETCH(QStringList, expected);
    QFETCH(QString, line);
    PublishedSegments seg;
    // The name is the part before the first '=', the value everything after it, so a value may
    // contain '=' itself.
    for (const QString &v : values)
        seg.set(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    for (const QString &f : flags)
        seg.set(f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1));

    const QStringList log = seg.step(1.0);
    // filter() keeps the lines that contain the text, so exactly one line must hold it; on failure
    // the whole log is shown.
    QVERIFY2(log.filter(line).size() == 1, qPrintable(log.join(QLatin1String(" | "))));
    for (const QString &e : expected)
        QCOMPARE(seg.get(e.section(QLatin1Char('='), 0, 0)), e.section(QLatin1Char('='), 1));
    // Every flag it consumed is back at '0'.
    QCOMPARE(SimFields::raisedFlagLines(seg.segs), QStringList());
    // A second step must stay silent: the request was consumed once and is not answered again.
    QVERIFY(seg.step(1.1).isEmpty());
}

void tst_Rules::groupFlagWithoutSummaryIsLeftAlone()
{
    PublishedSegments seg;
    seg.set("WorkMode", "2");
    seg.set("ChangeWorkMode", "1");
    seg.set("ActionSelfCheck", "1");
    QVERIFY(seg.step(1).isEmpty());
    // Both flags must still be raised, as neither summary was: the receiver may not lower what it
    // has not acted on.
    QCOMPARE(SimFields::raisedFlagLines(seg.segs), QStringList({ "ChangeWorkMode = 1", "ActionSelfCheck = 1" }));
    // The summary raised later brings the request in.
    seg.set("ChangeSummary", "1");
    // Only the change group is answered. The self-check flag is still raised, but it waits for the
    // action summary.
    QCOMPARE(seg.step(2), QStringList({ "work mode -> 2" }));
}

void tst_Rules::summaryWithoutGroupFlagIsLowered()
{
    PublishedSegments seg;
    seg.set("ChangeSummary", "1");
    seg.set("ActionSummary", "1");
    // Each summary is reported and lowered even though nothing stands behind it; left raised, it
    // would let in the next group flag at once.
    QCOMPARE(seg.step(1), QStringList({ "change summary '1' without a group flag",
                                        "action summary '1' without an action byte" }));
    QCOMPARE(SimFields::raisedFlagLines(seg.segs), QStringList());
}

void tst_Rules::selfCheckGoesFromTestingToResults()
{
    PublishedSegments seg(SimRules::Config { 3, true });
    seg.set("ActionSelfCheck", "1");
    seg.set("ActionSummary", "1");
    QCOMPARE(seg.step(10), QStringList({ "self-check -> started" }));
    // All modules show '1' from the step that starts the check until their own result arrives.
    for (int m = 0; m < SimRules::SelfCheckModules; ++m)
        QCOMPARE(seg.get(SimRules::selfCheckField(m).name), QStringLiteral("1"));
    // The shortest module takes 1 s, so nothing can be finished half a second after the start.
    QVERIFY(seg.step(10.5).isEmpty());

    QStringList log;
    QSet<QString> results;
    // The check began at 10 s and no module takes more than 5 s, so the last result is due by 15 s
    // and the loop to 16 s covers it.
    for (double t = 11; t <= 16; t += 0.25)
        log << seg.step(t);
    QCOMPARE(log.filter(QStringLiteral("self-check -> finished")).size(), 1);
    QCOMPARE(log.last(), QStringLiteral("self-check -> finished"));
    // One line for each module and one for the end.
    QCOMPARE(log.size(), SimRules::SelfCheckModules + 1);
    for (int m = 0; m < SimRules::SelfCheckModules; ++m) {
        const QString code = seg.get(SimRules::selfCheckField(m).name);
        QCOMPARE(code, QString(QChar(SimRules::selfCheckResult(3, m))));
        results.insert(code);
    }
    // Seed 3 has one module that does not pass; seed 1 passes everything.
    QVERIFY(results.contains(QStringLiteral("2")) || results.contains(QStringLiteral("8"))
            || results.contains(QStringLiteral("4")));
    // Both '3' and '5' count as passing here.
    for (int m = 0; m < SimRules::SelfCheckModules; ++m)
        QVERIFY(QByteArray("35").contains(SimRules::selfCheckResult(1, m)));
    for (int m = 0; m < SimRules::SelfCheckModules; ++m) {
        // The waiting times above rest on these limits, so a change to the durations has to be
        // carried over to the loops.
        const double d = SimRules::selfCheckDuration(3, m);
        QVERIFY(d >= 1 && d <= 5);
    }
}

// Codes chosen at the start replace the seed's results, module by module.
void tst_Rules::selfCheckEndsWithTheChosenCodes()
{
    // The third value holds one character for each module, in module order, so its length must
    // equal SelfCheckModules.
    PublishedSegments seg(SimRules::Config { 1, true, "4823387" });
    seg.set("ActionSelfCheck", "1");
    seg.set("ActionSummary", "1");
    seg.step(10);
    // Runs to 6 s after the start, past the longest module, so no field still shows '1' when the
    // codes are read.
    for (double t = 10.5; t <= 16; t += 0.5)
        seg.step(t);
    QByteArray codes;
    for (int m = 0; m < SimRules::SelfCheckModules; ++m)
        codes += seg.get(SimRules::selfCheckField(m).name).toLatin1();
    QCOMPARE(codes, QByteArray("4823387"));
}

void tst_Rules::watchdogSaysWhenThePanelStopsFeeding()
{
    PublishedSegments seg;
    // Raises both watchdog bytes, as the panel does for one feed. The receiver lowers them at its
    // next step, so every further feed has to raise them again.
    auto feed = [&] {
        seg.set("WatchdogFeed", "1");
        seg.set("WatchdogEvent", "1");
    };
    feed();
    QCOMPARE(seg.step(1), QStringList({ "watchdog -> the panel is feeding" }));
    QCOMPARE(seg.get("WatchdogFeed"), QStringLiteral("0"));
    QCOMPARE(seg.get("WatchdogEvent"), QStringLiteral("0"));
    for (double t = 2; t <= 5; t += 1) {     // fed once a second: nothing to say
        feed();
        QVERIFY(seg.step(t).isEmpty());
    }
    // The last feed was taken in at 5 s. At 7.9 s that is 2.9 s ago and still accepted; at 8.1 s
    // it is 3.1 s ago and reported.
    QVERIFY(seg.step(7.9).isEmpty());
    QCOMPARE(seg.step(8.1), QStringList({ "watchdog -> the panel has stopped feeding (last feed 3.1 s ago)" }));
    // The stop is reported once, not at every step while the silence lasts.
    QVERIFY(seg.step(20).isEmpty());
    feed();
    // Feeding after a reported stop is announced again, unlike the steady feeds in the loop above.
    QCOMPARE(seg.step(21), QStringList({ "watchdog -> the panel is feeding" }));
}

void tst_Rules::keyEventsAreConsumed()
{
    PublishedSegments seg;
    seg.set("KeyEvent32", "3");
    seg.set("KeyEventPending", "1");
    // The line names the event byte and its value, and both that byte and the pending byte are
    // lowered afterwards.
    QCOMPARE(seg.step(1), QStringList({ "key event -> KeyEvent32 = 3" }));
    QCOMPARE(SimFields::raisedFlagLines(seg.segs), QStringList());
    // An event byte without the pending byte waits for it.
    seg.set("KeyEvent37", "1");
    // The event is neither reported nor lost: the step at 3 s finds it once the pending byte is
    // up.
    QVERIFY(seg.step(2).isEmpty());
    seg.set("KeyEventPending", "1");
    QCOMPARE(seg.step(3), QStringList({ "key event -> KeyEvent37 = 1" }));
}

// The class with Q_OBJECT is defined in this source file, so the moc output included below must
// stay after it; without it the program does not link.
CORVANE_TEST_MAIN_APPLESS(tst_Rules)
#include "tst_rules.moc"
