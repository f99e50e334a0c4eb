/*
 * Turns each panel command into a WritePlan, an ordered list of steps that is only built here and
 * carried out by the caller. Settings with a change group put the value first and the group's
 * change last, mostly through storeThenChange; requests use the action step, and IPC events raise
 * their own flag before the pending byte. The functions share no state, so what a command depends
 * on comes in as arguments.
 */
#include "core/CommandPlans.h"

#include "core/KeyActions.h"
#include "core/RadioSettings.h"
#include "core/ScreenSleep.h"
#include "core/StationActions.h"
#include "core/TimeZones.h"

namespace CommandPlans {

using ChangeGroups::Group;

namespace {

// The value step comes before the change step, so that whoever reacts to the flag finds the new
// value already stored; reversed, it could read the old one.
WritePlan storeThenChange(const Layout::Field &field, std::uint8_t value, Group group)
{
    return WritePlan().byte(field, value).change(group);
}

} // namespace

WritePlan setLanguage(int code)
{
    // The code is itself the byte to store, not a row number to convert: the cast keeps its low 8
    // bits, so 0x31 stores the character '1'.
    return storeThenChange(Layout::Language, static_cast<std::uint8_t>(code), Group::Language);
}

WritePlan setWorkMode(int code)
{
    return storeThenChange(Layout::WorkMode, static_cast<std::uint8_t>(code), Group::WorkMode);
}

WritePlan setDataLink(int code)
{
    return storeThenChange(Layout::DataLink, static_cast<std::uint8_t>(code), Group::WorkMode);
}

WritePlan setWifiEnable(bool enable)
{
    return storeThenChange(Layout::WifiEnable, enable ? '1' : '0', Group::Wifi);
}

WritePlan setWifiMode(int mode)
{
    // The check comes before the character is built: mode 2 would otherwise store '2', and the
    // Wifi change would announce it.
    if (mode != 0 && mode != 1)
        return WritePlan::none(false);
    return storeThenChange(Layout::WifiMode, static_cast<std::uint8_t>('0' + mode), Group::Wifi);
}

WritePlan selectSIMCard(std::uint8_t id)
{
    // The comparison is with the character: '1' is byte 49, so a plain 1 counts as any other value
    // and stores '0'.
    return storeThenChange(Layout::SimCardSelect, id == '1' ? '1' : '0', Group::SimCard);
}

WritePlan setRadioProtocol(const QString &protocol)
{
    if (protocol.isEmpty())
        return WritePlan::none(false);
    return WritePlan().bytes(Layout::RadioProtocol, RadioSettings::protocolField(protocol));
}

WritePlan setRadioPower(int powerRow)
{
    return WritePlan().text(Layout::RadioPower,
                            RadioSettings::textFor(RadioSettings::Power, powerRow));
}

WritePlan setRadioAirBaudRate(int row)
{
    return WritePlan().text(Layout::RadioAirBaudRate,
                            RadioSettings::textFor(RadioSettings::AirBaudRate, row));
}

WritePlan setRadioDataBaudRate(int row)
{
    return WritePlan().text(Layout::RadioDataBaudRate,
                            RadioSettings::textFor(RadioSettings::DataBaudRate, row));
}

WritePlan setRadioChannel(const QString &channel)
{
    if (channel.isEmpty())
        return WritePlan::none(false);
    return WritePlan().bytes(Layout::RadioChannel, RadioSettings::channelField(channel));
}

WritePlan radioChange()
{
    // Holds no value: raised before the five radio setters have run, it would announce fields
    // still holding the previous settings.
    return WritePlan().change(Group::Radio);
}

WritePlan setTimeZone(int row)
{
    return WritePlan().text(Layout::TimeZone, TimeZones::textForRow(row));
}

WritePlan setScreenOffTime(int optionIndex)
{
    return WritePlan().byte(Layout::ScreenOffTime, ScreenSleep::codeForOptionIndex(optionIndex));
}

WritePlan setDataRecordStatus(std::uint8_t status)
{
    return WritePlan().byte(Layout::DataRecordStatus, status);
}

WritePlan setDifferDataStatus(std::uint8_t status)
{
    return WritePlan().byte(Layout::DifferDataStatus, status);
}

WritePlan setEthernet(const EthernetState &stored, int dhcpFlag, const QByteArray &ip,
                      const QByteArray &gateway, const QByteArray &mask,
                      const QByteArray &httpPort, const QByteArray &ftpPort)
{
    WritePlan plan;
    // With dhcpFlag 1 the five texts are ignored, even when they differ from the stored ones.
    if (dhcpFlag == 1) {
        if (stored.dhcp == '0')
            plan.byte(Layout::EthDhcp, '1').byte(Layout::EthDhcpCopy, '1');
    } else {
        // Any value but '0' reads as DHCP, so any such value is switched off.
        if (stored.dhcp != '0')
            plan.byte(Layout::EthDhcp, '0').byte(Layout::EthDhcpCopy, '0');
        const struct {
            const Layout::Field &field;
            const QByteArray &stored;
            const QByteArray &text;
        } texts[] = {
            { Layout::EthIP, stored.ip, ip },
            { Layout::EthGateway, stored.gateway, gateway },
            { Layout::EthMask, stored.mask, mask },
            { Layout::EthHttpPort, stored.httpPort, httpPort },
            { Layout::EthFtpPort, stored.ftpPort, ftpPort },
        };
        for (const auto &t : texts) {
            // Compares the text as the field would hold it. The raw text could differ from its own
            // stored form at each call and announce a change that stores nothing new.
            if (StationActions::storedForm(t.field, t.text) != t.stored)
                plan.text(t.field, t.text);
        }
    }
    // Steps are present only when something differed, so one changed gateway gives its text and
    // one Ethernet change, while identical settings give an empty plan.
    if (!plan.steps.isEmpty())
        plan.change(Group::Ethernet);
    return plan;
}

WritePlan setUsbMode(int mode)
{
    // Only modes 0 to 9 give a digit: 2 gives '2', 10 would give ':'.
    const char code = static_cast<char>('0' + mode);
    return WritePlan()
            .byte(Layout::UsbMode, static_cast<std::uint8_t>(code))
            .print(QByteArray("\n\n[GUI]:>set usbmode:") + code + "\n\n")
            .action(Layout::ActionUsbMode, '1');
}

WritePlan setPowerSave(bool enable)
{
    return WritePlan().action(Layout::ActionPowerSave, enable ? '2' : '1');
}

WritePlan cleanEphemeris()
{
    return WritePlan().action(Layout::ActionClearEphemeris, '1');
}

WritePlan startSelfCheck()
{
    return WritePlan().action(Layout::ActionSelfCheck, '1');
}

// Combines the event that keyAction raises for EventPowerOff with the action it raises for
// RequestPowerOff; each of those codes alone gives only one of the two.
WritePlan systemPowerOff()
{
    // The power-off event of the IPC segment with its pending byte, then the power-off action.
    return WritePlan()
            .flag(Layout::PowerOffEvent, '1')
            .flag(Layout::KeyEventPending, '1')
            .action(Layout::ActionPowerOff, '1');
}

WritePlan systemReboot()
{
    return WritePlan().action(Layout::ActionReboot, '1');
}

WritePlan restoreFactorySettings()
{
    return WritePlan().action(Layout::ActionFactoryReset, '1');
}

WritePlan resetOEM(int resetFlag)
{
    const Layout::Field &reset = resetFlag == 1 ? Layout::ActionOemReset1 : Layout::ActionOemReset2;
    return WritePlan().action(reset, '1');
}

WritePlan feedWatchdog()
{
    return WritePlan().flag(Layout::WatchdogFeed, '1').flag(Layout::WatchdogEvent, '1');
}

WritePlan keyAction(std::int32_t action)
{
    // The events of the IPC segment are announced by its pending byte, the requests by the action
    // summary.
    const auto event = [](const Layout::Field &flag, char value) {
        // The pending byte goes last because it announces the flag before it; the value is a
        // parameter because KeyEvent32 takes '3' where the others take '1'.
        return WritePlan().flag(flag, value).flag(Layout::KeyEventPending, '1');
    };
    const auto request = [](const Layout::Field &flag) { return WritePlan().action(flag, '1'); };
    switch (action) {
    case KeyActions::EventKey32:          return event(Layout::KeyEvent32, '3');
    case KeyActions::EventPowerOff:       return event(Layout::PowerOffEvent, '1');
    case KeyActions::EventKey34:          return event(Layout::KeyEvent34, '1');
    case KeyActions::EventKey39:          return event(Layout::KeyEvent39, '1');
    case KeyActions::EventKey37:          return event(Layout::KeyEvent37, '1');
    case KeyActions::EventKey33:          return event(Layout::KeyEvent33, '1');
    case KeyActions::RequestPowerOff:     return request(Layout::ActionPowerOff);
    case KeyActions::RequestSelfCheck:    return request(Layout::ActionSelfCheck);
    case KeyActions::RequestFactoryReset: return request(Layout::ActionFactoryReset);
    // An unknown code gives an empty plan, not the none(false) with which setWifiMode refuses a
    // mode.
    default:                              return WritePlan();
    }
}

} // namespace CommandPlans
