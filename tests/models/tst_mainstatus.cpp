/*
 * Calls the functions of the MainStatus namespace directly and compares what they return with
 * literal expectations. Device states go in mostly as ASCII character codes cast to quint8, so '1'
 * and the number 1 are different inputs. Results come back as MainPageStatusCheck enum values
 * (aliased M), or as std::optional where there may be nothing to show or write. The test slots
 * share no members, so each can run alone. The one value carried from call to call is the local
 * blink counter in the arrow test.
 */
#include "TestSupport.h"

#include "core/MainStatus.h"

#include <climits>

using M = MainPageStatusCheck;


// The rules of the main page status model, as tables.
class tst_MainStatus : public QObject
{
    Q_OBJECT

private slots:
    void scheduleRunsEachGroupOnItsMultiples();
    void tickCountWrapsAfter1200000();
    void bluetoothAndWifi();
    // Qt Test does not run a slot ending in _data as a test; it calls it first to fill the rows
    // for the slot with the same name minus the suffix. Rename both together, or the test loses
    // its rows.
    void cellular_data();
    void cellular();
    void recordingAlternatesEveryFourTicks();
    void workModeAndDataLink();
    void solutionType();
    void radioLinkDescription_data();
    void radioLinkDescription();
    void dataArrow_data();
    void dataArrow();
    void satellitesInUseAreLimitedByTheTrackedCount();
};

// Group values are bit flags joined in one mask. The sampled ticks show the periods: 1, 2, 4, 5
// and 12 ticks. Tick 0 is a multiple of them all, so every group is due on the first tick.
void tst_MainStatus::scheduleRunsEachGroupOnItsMultiples()
{
    using namespace MainStatus;
    QCOMPARE(groupsForTick(0), unsigned(DataArrow | RecordAndWorkMode | Frequent | PowerRequest | Slow));
    QCOMPARE(groupsForTick(1), unsigned(DataArrow));
    QCOMPARE(groupsForTick(2), unsigned(DataArrow | RecordAndWorkMode));
    QCOMPARE(groupsForTick(4), unsigned(DataArrow | RecordAndWorkMode | Frequent));
    QCOMPARE(groupsForTick(5), unsigned(DataArrow | PowerRequest));
    QCOMPARE(groupsForTick(12), unsigned(DataArrow | RecordAndWorkMode | Frequent | Slow));
    QCOMPARE(groupsForTick(15), unsigned(DataArrow | PowerRequest));

    // Over one minute at 250 ms: how often each group runs.
    struct Expected { CheckGroup group; int runs; };
    const Expected expected[] = {
        { DataArrow, 240 }, { RecordAndWorkMode, 120 }, { Frequent, 60 }, { PowerRequest, 48 }, { Slow, 20 },
    };
    // Ties the two tables together: a group added to Schedule fails here until it also gets an
    // expected run count.
    QCOMPARE(int(std::size(Schedule)), int(std::size(expected)));
    for (const Expected &e : expected) {
        int runs = 0;
        // Counting starts at tick 0, and 240 is divisible by every period, so the counts are
        // exact. For Slow the hits are 0, 12, ... 228, which makes 20.
        for (int tick = 0; tick < 240; ++tick)
            runs += (groupsForTick(tick) & e.group) ? 1 : 0;
        QCOMPARE(runs, e.runs);
    }
}

// The limit itself is still a valid tick; only the step after it returns to 0.
void tst_MainStatus::tickCountWrapsAfter1200000()
{
    QCOMPARE(MainStatus::nextTick(0), 1);
    QCOMPARE(MainStatus::nextTick(1199999), 1200000);
    QCOMPARE(MainStatus::nextTick(1200000), 0);
}

void tst_MainStatus::bluetoothAndWifi()
{
    // The first argument is the enabled switch and outranks the connection flag: off wins even
    // when connected is true.
    QCOMPARE(MainStatus::btStatus(false, true), M::BT_OFF);
    QCOMPARE(MainStatus::btStatus(true, true), M::BT_CONNECTED);
    QCOMPARE(MainStatus::btStatus(true, false), M::BT_UNCONNECTED);

    QCOMPARE(MainStatus::wifiStatus(false, 1, true), M::WF_OFF);
    // An access point counts as connected whatever the client state says.
    QCOMPARE(MainStatus::wifiStatus(true, 0, false), M::WF_COONECTED);
    QCOMPARE(MainStatus::wifiStatus(true, 1, true), M::WF_COONECTED);
    QCOMPARE(MainStatus::wifiStatus(true, 1, false), M::WF_UNCONNECTED);
}

// Bars need three things together: enabled, status '2' and a level from '1' to '5'. Disabled has
// its own result, while every other miss gives GPRS_SIG_NO. The last row uses zero bytes, not the
// digit '0', as for fields never filled in.
void tst_MainStatus::cellular_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<char>("status");
    QTest::addColumn<char>("level");
    QTest::addColumn<M::GPRSStatus>("expected");

    QTest::newRow("off") << false << '2' << '5' << M::GPRS_DISABLED;
    QTest::newRow("level 1") << true << '2' << '1' << M::GPRS_SIG_1;
    QTest::newRow("level 2") << true << '2' << '2' << M::GPRS_SIG_2;
    QTest::newRow("level 3") << true << '2' << '3' << M::GPRS_SIG_3;
    QTest::newRow("level 4") << true << '2' << '4' << M::GPRS_SIG_4;
    QTest::newRow("level 5") << true << '2' << '5' << M::GPRS_SIG_5;
    QTest::newRow("level 0") << true << '2' << '0' << M::GPRS_SIG_NO;
    QTest::newRow("level 6") << true << '2' << '6' << M::GPRS_SIG_NO;
    QTest::newRow("not connected") << true << '1' << '5' << M::GPRS_SIG_NO;
    QTest::newRow("zeros") << true << '\0' << '\0' << M::GPRS_SIG_NO;
}

void tst_MainStatus::cellular()
{
    QFETCH(bool, enabled);
    QFETCH(char, status);
    QFETCH(char, level);
    QFETCH(M::GPRSStatus, expected);
    QCOMPARE(MainStatus::gprsStatus(enabled, quint8(status), quint8(level)), expected);
}

void tst_MainStatus::recordingAlternatesEveryFourTicks()
{
    // The record check runs on even ticks: two checks on one icon, two on the other.
    const M::ArchiveStatus expected[] = { M::ACV_ON2, M::ACV_ON2, M::ACV_ON1, M::ACV_ON1, M::ACV_ON2 };
    // The ticks tested are 0, 2, 4, 6 and 8, so the icon changes at 4 and changes back at 8, a
    // full cycle of eight ticks.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(MainStatus::archiveStatus(true, '1', 2 * i), expected[i]);
    // Recording shows only for status '1' with the first argument true; '2' counts as off just
    // like '0'.
    QCOMPARE(MainStatus::archiveStatus(false, '1', 0), M::ACV_OFF);
    QCOMPARE(MainStatus::archiveStatus(true, '0', 0), M::ACV_OFF);
    QCOMPARE(MainStatus::archiveStatus(true, '2', 0), M::ACV_OFF);
}

// Both lookups return an empty optional for a code they don't know, rather than a default status.
// Data link codes are case-sensitive: 'A' is known, 'a' is not.
void tst_MainStatus::workModeAndDataLink()
{
    QCOMPARE(MainStatus::workModeStatus('0'), std::optional<M::WorkModeStatus>(M::WM_STATIC));
    QCOMPARE(MainStatus::workModeStatus('1'), std::optional<M::WorkModeStatus>(M::WM_ROVER));
    QCOMPARE(MainStatus::workModeStatus('2'), std::optional<M::WorkModeStatus>(M::WM_BASE));
    QVERIFY(!MainStatus::workModeStatus('3'));
    QVERIFY(!MainStatus::workModeStatus(0));

    // The table: '0'..'9' in order to DT_NO..DT_ETHERNET, 'A' to DT_RTX.
    const char codes[] = "0123456789A";
    QCOMPARE(int(std::size(MainStatus::DataLinks)), 11);
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(MainStatus::DataLinks[i].code, quint8(codes[i]));
        // Casting the index to the enum also fixes the numeric values of DataLinkStatus as 0 to
        // 10, so reordering the enum or the table breaks this check.
        QCOMPARE(MainStatus::dataLinkStatus(quint8(codes[i])), std::optional<M::DataLinkStatus>(M::DataLinkStatus(i)));
    }
    for (char unknown : { 'B', 'C', 'a', '\0', '\xff' })
        QVERIFY2(!MainStatus::dataLinkStatus(quint8(unknown)), &unknown);
}

// Unlike the work mode and data link lookups, this one has no empty result: the gaps '3' and '6'
// and codes past '9' all give ST_INVALID.
void tst_MainStatus::solutionType()
{
    struct Row { char code; M::SolutionTypeStatus expected; };
    const Row rows[] = {
        { '0', M::ST_INVALID }, { '1', M::ST_SINGLE }, { '2', M::ST_DIFF }, { '3', M::ST_INVALID },
        { '4', M::ST_FIX }, { '5', M::ST_FLOAT }, { '6', M::ST_INVALID }, { '7', M::ST_BASE },
        { '8', M::ST_PPP }, { '9', M::ST_PPP_CONV }, { 'A', M::ST_INVALID }, { '\0', M::ST_INVALID },
    };
    for (const Row &row : rows)
        QCOMPARE(MainStatus::solutionStatus(quint8(row.code)), row.expected);
}

void tst_MainStatus::radioLinkDescription_data()
{
    QTest::addColumn<QString>("protocol");
    // The channel is 64-bit so that one column can hold both INT_MIN and UINT_MAX. The qint64
    // casts in the rows are required, since Qt Test checks each value's type against its column.
    QTest::addColumn<qint64>("channel");
    QTest::addColumn<QString>("expected");

    QTest::newRow("12") << "P" << qint64(12) << "P/012";
    QTest::newRow("5") << "PROTO-2" << qint64(5) << "PROTO-2/005";
    QTest::newRow("0") << "P" << qint64(0) << "P/000";
    QTest::newRow("1234") << "P" << qint64(1234) << "P/1234";
    QTest::newRow("no protocol") << "" << qint64(7) << "/007";
    // Padding to three digits is a minimum and applies after the sign, so -5 becomes -005, while
    // longer numbers are kept whole.
    QTest::newRow("negative") << "P" << qint64(-5) << "P/-005";
    QTest::newRow("INT_MIN") << "P" << qint64(INT_MIN) << "P/-2147483648";
    QTest::newRow("UINT_MAX") << "P" << qint64(UINT_MAX) << "P/4294967295";
}

void tst_MainStatus::radioLinkDescription()
{
    QFETCH(QString, protocol);
    QFETCH(qint64, channel);
    QFETCH(QString, expected);
    QCOMPARE(MainStatus::dataLinkDesc(protocol, channel), expected);
}

void tst_MainStatus::dataArrow_data()
{
    // One character per check: U up, D down, O off, X off and the flag written back to '0'.
    QTest::addColumn<char>("flag");
    QTest::addColumn<char>("workMode");
    QTest::addColumn<char>("dataLink");
    QTest::addColumn<char>("ntrip");
    QTest::addColumn<QString>("arrows");

    // Flag '1' gives two arrows and then a clear, down for a rover and up for a base. Flag '2' on
    // Wi-Fi alternates up and down without clearing. Static mode shows nothing and leaves the flag
    // alone. On a network link the base needs ntrip '4' for flag '1', but the rover shows its
    // arrows even with '0'.
    QTest::newRow("static, flag 1") << '1' << '0' << '1' << '4' << "OOOOO";
    QTest::newRow("static, flag 2 on Wi-Fi") << '2' << '0' << '6' << '4' << "OOOO";
    QTest::newRow("rover, radio, flag 1") << '1' << '1' << '1' << '0' << "DDXDDX";
    QTest::newRow("base, radio, flag 1") << '1' << '2' << '1' << '0' << "UUX";
    QTest::newRow("base, network, NTRIP down") << '1' << '2' << '2' << '3' << "OOOO";
    QTest::newRow("base, network, NTRIP up") << '1' << '2' << '6' << '4' << "UUX";
    QTest::newRow("rover, network, NTRIP down") << '1' << '1' << '4' << '0' << "DDX";
    QTest::newRow("rover, Wi-Fi, flag 2") << '2' << '1' << '6' << '0' << "UDUDU";
    QTest::newRow("base, Wi-Fi, flag 2") << '2' << '2' << '6' << '0' << "UDUD";
    QTest::newRow("rover, radio, flag 2") << '2' << '1' << '1' << '0' << "OOO";
    QTest::newRow("rover, flag 0") << '0' << '1' << '1' << '0' << "OOO";
    QTest::newRow("rover, flag 3") << '3' << '1' << '6' << '0' << "OOO";
}

void tst_MainStatus::dataArrow()
{
    QFETCH(char, flag);
    QFETCH(char, workMode);
    QFETCH(char, dataLink);
    QFETCH(char, ntrip);
    QFETCH(QString, arrows);

    MainStatus::ArrowInput in { quint8(flag), quint8(workMode), quint8(dataLink), quint8(ntrip) };
    // Must live outside the loop: the input stays the same, so this counter is what moves the
    // pattern on. The flag is not reset after an X either, which is why "DDXDDX" starts over at
    // the fourth check.
    int blinkCount = 0;
    QString got;
    // The length of the expected string sets how many checks are made.
    for (int i = 0; i < arrows.size(); ++i) {
        const MainStatus::ArrowResult r = MainStatus::dataArrow(in, blinkCount);
        if (r.clearFlag) {
            // A request to clear the flag must come with the arrow off, so X stands for both at
            // once.
            QCOMPARE(r.status, M::DTS_OFF);
            got += QLatin1Char('X');
        } else {
            got += QLatin1Char(r.status == M::DTS_UP ? 'U' : r.status == M::DTS_DOWN ? 'D' : 'O');
        }
    }
    QCOMPARE(got, arrows);
}

// Arguments are the value now shown, the tracked count and the sum in use; the result is the value
// to write, or empty when nothing needs writing. With 10 shown and a sum of 10 under 12 tracked,
// nothing is written; with 4 shown and a sum of 7, 7 is.
void tst_MainStatus::satellitesInUseAreLimitedByTheTrackedCount()
{
    // Tracked 10, GPS 6 + BDS 7 used: 10, and written again on every check while the sum is over.
    QCOMPARE(MainStatus::inUseUpdate(0, 10, 13), std::optional<int>(10));
    QCOMPARE(MainStatus::inUseUpdate(10, 10, 13), std::optional<int>(10));
    QCOMPARE(MainStatus::inUseUpdate(10, 12, 10), std::optional<int>());
    QCOMPARE(MainStatus::inUseUpdate(4, 12, 7), std::optional<int>(7));
    QCOMPARE(MainStatus::inUseUpdate(7, 0, 0), std::optional<int>(0));
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source
// file, not in a header.
CORVANE_TEST_MAIN_APPLESS(tst_MainStatus)
#include "tst_mainstatus.moc"
