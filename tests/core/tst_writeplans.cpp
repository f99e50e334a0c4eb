#include "TestSupport.h"

#include "core/CommandPlans.h"
#include "core/KeyActions.h"
#include "core/StationActions.h"
#include "core/WritePlan.h"

Q_DECLARE_METATYPE(WritePlan)

namespace {

// The bytes as text, every byte kept (a NUL shown as \0).
QString shown(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData(), bytes.size()).replace(QChar(0), QStringLiteral("\\0"));
}

// One line per step: `Field <- '1'` a byte, `Field <- "text"` a text, `Field <- bytes "..."` the
// exact bytes (a NUL shown as \0), `Field ! '1'` a flag, `pause 50 ms`, `print "line"` (a line
// break shown as \n).
QString stepText(const WritePlan::Step &s)
{
    const QString name = s.target ? QString::fromLatin1(s.target->name) : QString();
    switch (s.kind) {
    case WritePlan::Kind::Byte:
        return QStringLiteral("%1 <- '%2'").arg(name, QChar::fromLatin1(s.value.at(0)));
    case WritePlan::Kind::Text:
        return QStringLiteral("%1 <- \"%2\"").arg(name, shown(s.value));
    case WritePlan::Kind::Bytes:
        return QStringLiteral("%1 <- bytes \"%2\"").arg(name, shown(s.value));
    case WritePlan::Kind::Flag:
        return QStringLiteral("%1 ! '%2'").arg(name, QChar::fromLatin1(s.value.at(0)));
    case WritePlan::Kind::Pause:
        return QStringLiteral("pause %1 ms").arg(s.pauseMs);
    case WritePlan::Kind::Print:
        return QStringLiteral("print \"%1\"").arg(shown(s.value).replace(QLatin1Char('\n'), QStringLiteral("\\n")));
    }
    return QStringLiteral("?");
}

QString zeros(int n)
{
    return QStringLiteral("\\0").repeated(n);
}

CommandPlans::EthernetState fixedAddress()
{
    CommandPlans::EthernetState s;
    s.dhcp = '0';
    s.ip = "192.168.1.10";
    s.gateway = "192.168.1.1";
    s.mask = "255.255.255.0";
    s.httpPort = "80";
    s.ftpPort = "21";
    return s;
}

} // namespace

// The write plan of every command the panel sends, step by step, without a segment: each row states
// the exact stores, flags and pauses in their order and what the command answers, so a changed
// order, value or pause fails here. (The device tests check the same bytes on live segments.)
class tst_WritePlans : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void changeGroupsNameTheirFlags();
};

void tst_WritePlans::commands_data()
{
    QTest::addColumn<WritePlan>("plan");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("steps");

    const QStringList none;
    const auto row = [](const char *name, const WritePlan &plan, bool result, const QStringList &steps) {
        QTest::newRow(name) << plan << result << steps;
    };

    // Settings: the value, then the group flag, then the summary.
    row("setLanguage(Russian)", CommandPlans::setLanguage('2'), true,
        { "Language <- '2'", "ChangeLanguage ! '1'", "ChangeSummary ! '1'" });
    row("setWorkMode(base)", CommandPlans::setWorkMode('2'), true,
        { "WorkMode <- '2'", "ChangeWorkMode ! '1'", "ChangeSummary ! '1'" });
    row("setDataLink(radio+mobile)", CommandPlans::setDataLink('C'), true,
        { "DataLink <- 'C'", "ChangeWorkMode ! '1'", "ChangeSummary ! '1'" });
    row("setWifiEnable(true)", CommandPlans::setWifiEnable(true), true,
        { "WifiEnable <- '1'", "ChangeWifi ! '1'", "ChangeSummary ! '1'" });
    row("setWifiEnable(false)", CommandPlans::setWifiEnable(false), true,
        { "WifiEnable <- '0'", "ChangeWifi ! '1'", "ChangeSummary ! '1'" });
    row("setWifiMode(1)", CommandPlans::setWifiMode(1), true,
        { "WifiMode <- '1'", "ChangeWifi ! '1'", "ChangeSummary ! '1'" });
    row("setWifiMode(2)", CommandPlans::setWifiMode(2), false, none);
    row("selectSIMCard('1')", CommandPlans::selectSIMCard('1'), true,
        { "SimCardSelect <- '1'", "ChangeSimCard ! '1'", "ChangeSummary ! '1'" });
    row("selectSIMCard(1)", CommandPlans::selectSIMCard(1), true,
        { "SimCardSelect <- '0'", "ChangeSimCard ! '1'", "ChangeSummary ! '1'" });

    // The radio fields one by one, without a flag; setRadioParam adds the radio change.
    row("setRadioProtocol", CommandPlans::setRadioProtocol("Zentrek"), true,
        { "RadioProtocol <- bytes \"Zentrek" + zeros(25) + "\"" });
    row("setRadioProtocol('')", CommandPlans::setRadioProtocol(""), false, none);
    row("setRadioPower(1)", CommandPlans::setRadioPower(1), true, { "RadioPower <- \"mid\"" });
    row("setRadioPower(7)", CommandPlans::setRadioPower(7), true, { "RadioPower <- \"high\"" });
    row("setRadioAirBaudRate(2)", CommandPlans::setRadioAirBaudRate(2), true,
        { "RadioAirBaudRate <- \"19200\"" });
    row("setRadioDataBaudRate(4)", CommandPlans::setRadioDataBaudRate(4), true,
        { "RadioDataBaudRate <- \"115200\"" });
    row("setRadioChannel(25)", CommandPlans::setRadioChannel("25"), true,
        { "RadioChannel <- bytes \"25" + zeros(2) + "\"" });
    row("setRadioChannel(12345)", CommandPlans::setRadioChannel("12345"), true,
        { "RadioChannel <- bytes \"1234\"" });
    row("setRadioChannel('')", CommandPlans::setRadioChannel(""), false, none);
    row("setRadioParam's change", CommandPlans::radioChange(), true,
        { "ChangeRadio ! '1'", "ChangeSummary ! '1'" });

    // Settings without a flag.
    row("setTimeZone(8)", CommandPlans::setTimeZone(8), true, { "TimeZone <- \"-4.5\"" });
    row("setScreenOffTime(1)", CommandPlans::setScreenOffTime(1), true, { "ScreenOffTime <- '1'" });
    row("setScreenOffTime(2)", CommandPlans::setScreenOffTime(2), true, { "ScreenOffTime <- '2'" });
    row("setDataRecordStatus('1')", CommandPlans::setDataRecordStatus('1'), true,
        { "DataRecordStatus <- '1'" });
    row("setDifferDataStatus('0')", CommandPlans::setDifferDataStatus('0'), true,
        { "DifferDataStatus <- '0'" });

    // Ethernet: what changed, then the Ethernet change with its summary character '2'.
    const CommandPlans::EthernetState fixed = fixedAddress();
    CommandPlans::EthernetState dhcp = fixed;
    dhcp.dhcp = '1';
    const QStringList ethernetChange { "ChangeEthernet ! '1'", "ChangeSummary ! '2'" };
    row("setEthernet: DHCP on", CommandPlans::setEthernet(fixed, 1, "", "", "", "", ""), true,
        QStringList { "EthDhcp <- '1'", "EthDhcpCopy <- '1'" } + ethernetChange);
    row("setEthernet: DHCP on already", CommandPlans::setEthernet(dhcp, 1, "", "", "", "", ""), true, none);
    row("setEthernet: fixed, new address and port",
        CommandPlans::setEthernet(fixed, 0, "10.0.0.5", "192.168.1.1", "255.255.255.0", "8080", "21"), true,
        QStringList { "EthIP <- \"10.0.0.5\"", "EthHttpPort <- \"8080\"" } + ethernetChange);
    row("setEthernet: DHCP off, every text stored",
        CommandPlans::setEthernet(dhcp, 0, "10.0.0.5", "10.0.0.1", "255.0.0.0", "81", "22"), true,
        QStringList { "EthDhcp <- '0'", "EthDhcpCopy <- '0'", "EthIP <- \"10.0.0.5\"",
                      "EthGateway <- \"10.0.0.1\"", "EthMask <- \"255.0.0.0\"", "EthHttpPort <- \"81\"",
                      "EthFtpPort <- \"22\"" } + ethernetChange);
    row("setEthernet: fixed, unchanged",
        CommandPlans::setEthernet(fixed, 0, "192.168.1.10", "192.168.1.1", "255.255.255.0", "80", "21"),
        true, none);
    // A port longer than its field compares in its stored form: saving it again changes nothing.
    CommandPlans::EthernetState longPort = fixed;
    longPort.httpPort = "80801";
    row("setEthernet: long port, stored form equal",
        CommandPlans::setEthernet(longPort, 0, "192.168.1.10", "192.168.1.1", "255.255.255.0", "808012", "21"),
        true, none);

    // Actions: the action's character, then the action summary.
    row("setUsbMode(1)", CommandPlans::setUsbMode(1), true,
        { "UsbMode <- '1'", "print \"\\n\\n[GUI]:>set usbmode:1\\n\\n\"", "ActionUsbMode ! '1'",
          "ActionSummary ! '1'" });
    row("setPowerSave(true)", CommandPlans::setPowerSave(true), true,
        { "ActionPowerSave ! '2'", "ActionSummary ! '1'" });
    row("setPowerSave(false)", CommandPlans::setPowerSave(false), true,
        { "ActionPowerSave ! '1'", "ActionSummary ! '1'" });
    row("cleanEphemeris", CommandPlans::cleanEphemeris(), true,
        { "ActionClearEphemeris ! '1'", "ActionSummary ! '1'" });
    row("startSelfCheck", CommandPlans::startSelfCheck(), true,
        { "ActionSelfCheck ! '1'", "ActionSummary ! '1'" });

    // Power, maintenance and watchdog requests.
    row("systemPowerOff", CommandPlans::systemPowerOff(), true,
        { "PowerOffEvent ! '1'", "KeyEventPending ! '1'", "ActionPowerOff ! '1'", "ActionSummary ! '1'" });
    row("systemReboot", CommandPlans::systemReboot(), true, { "ActionReboot ! '1'", "ActionSummary ! '1'" });
    row("restoreFactorySettings", CommandPlans::restoreFactorySettings(), true,
        { "ActionFactoryReset ! '1'", "ActionSummary ! '1'" });
    row("resetOEM(1)", CommandPlans::resetOEM(1), true, { "ActionOemReset1 ! '1'", "ActionSummary ! '1'" });
    row("resetOEM(2)", CommandPlans::resetOEM(2), true, { "ActionOemReset2 ! '1'", "ActionSummary ! '1'" });
    row("feedWatchdog", CommandPlans::feedWatchdog(), true, { "WatchdogFeed ! '1'", "WatchdogEvent ! '1'" });

    // Key actions: an event with the pending byte, a request with the action summary.
    row("keyEventProcess(0, 0)", CommandPlans::keyAction(KeyActions::actionFor(0, 0)), true,
        { "KeyEvent32 ! '3'", "KeyEventPending ! '1'" });
    row("keyEventProcess(0, 3)", CommandPlans::keyAction(KeyActions::actionFor(0, 3)), true,
        { "ActionPowerOff ! '1'", "ActionSummary ! '1'" });
    row("keyEventProcess(1, 5): no action", CommandPlans::keyAction(KeyActions::actionFor(1, 5)), true, none);

    // The station commands.
    row("setRecordAction: stop with a new sample interval",
        StationActions::recordAction({ "1", '2', "1", true }, 1, "30", 2, 1), true,
        { "RecordSampleInterval <- \"30\"", "ActionRecord ! '2'", "RecordStartFlag <- '0'",
          "ActionRecord ! '1'", "ActionSummary ! '1'" });
    row("setRecordAction: nothing changed", StationActions::recordAction({ "1", '2', "1", false }, 1, "1", 2, 1),
        false, none);
    row("setBaseAction: stop, new format",
        StationActions::baseAction({ true, "RTCM32" }, 1, "CMR"), false,
        { "BaseStartFlag <- '0'", "ChangeWorkMode ! '1'", "ChangeSummary ! '1'", "pause 50 ms",
          "ActionBase ! '1'", "ActionSummary ! '1'", "DiffType <- \"CMR\"", "ChangeWorkMode ! '1'",
          "ChangeSummary ! '1'" });
    row("setBaseAction: keep running, new format: restart",
        StationActions::baseAction({ true, "RTCM32" }, 0, "CMR"), true,
        { "DiffType <- \"CMR\"", "ChangeWorkMode ! '1'", "ChangeSummary ! '1'", "ActionBase ! '2'",
          "ActionSummary ! '1'" });
}

void tst_WritePlans::commands()
{
    QFETCH(WritePlan, plan);
    QFETCH(bool, result);
    QFETCH(QStringList, steps);

    QStringList actual;
    for (const WritePlan::Step &s : plan.steps)
        actual << stepText(s);
    QCOMPARE(actual, steps);
    QCOMPARE(plan.result, result);
}

// Each group names its own flag of the change-flag segment, and the summary the panel raises after
// it is one the layout says the panel writes.
void tst_WritePlans::changeGroupsNameTheirFlags()
{
    QSet<const Layout::Field *> flags;
    for (const ChangeGroups::Row &r : ChangeGroups::Table) {
        QCOMPARE(r.flag->segment, Layout::SegmentId::KeyChange);
        QCOMPARE(r.flag->encoding, Layout::Encoding::Flag);
        QVERIFY2(r.flag != &ChangeGroups::Summary, r.flag->name);
        QVERIFY2(!flags.contains(r.flag), r.flag->name);
        flags.insert(r.flag);
        QCOMPARE(&ChangeGroups::flag(r.group), r.flag);
        QVERIFY2(r.summary == '1' || r.summary == '2', r.flag->name);
    }
    QCOMPARE(ChangeGroups::row(ChangeGroups::Group::Ethernet).summary, '2');
    // Every flag of the change-flag segment but the summary is a group.
    for (const Layout::Field *f : Layout::Fields) {
        if (f->segment == Layout::SegmentId::KeyChange && f != &ChangeGroups::Summary)
            QVERIFY2(flags.contains(f), f->name);
    }
}

CORVANE_TEST_MAIN_APPLESS(tst_WritePlans)
#include "tst_writeplans.moc"
