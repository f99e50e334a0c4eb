#pragma once

// The write plan of every command the panel sends the main service, one pure function per command,
// named as the device controller method that carries the plan out (keyAction: keyEventProcess's;
// radioChange: what setRadioParam raises after its five setters). A function takes the
// command's arguments and, where the command depends on them, the stored values it compares with;
// it never reads a segment. The station commands (static recording, base station), whose plans
// depend most on what is stored, are in StationActions.h.
//
// The commands that store into the static parameter segment write nothing when that segment is
// not attached: the device controller asks before it builds their plans.

#include "core/WritePlan.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace CommandPlans {

// ---- Settings: values, then the group's change flag and the summary
WritePlan setLanguage(int code);
WritePlan setWorkMode(int code);
WritePlan setDataLink(int code);
WritePlan setWifiEnable(bool enable);
// Only modes 0 (access point) and 1 (client): any other writes nothing and answers false.
WritePlan setWifiMode(int mode);
// '1' selects the internal SIM card; any other value the external one ('0').
WritePlan selectSIMCard(std::uint8_t id);

// The radio fields one by one, without a flag; an empty protocol or channel writes nothing and
// answers false. setRadioParam sets the five through these setters, then raises the radio change
// (radioChange()).
WritePlan setRadioProtocol(const QString &protocol);
WritePlan setRadioPower(int powerRow);
WritePlan setRadioAirBaudRate(int row);
WritePlan setRadioDataBaudRate(int row);
WritePlan setRadioChannel(const QString &channel);
WritePlan radioChange();

// ---- Settings without a flag
// The time zone text of a row of the system settings page (the USB mode action that follows
// announces it).
WritePlan setTimeZone(int row);
// The ScreenOffTime character of an option index.
WritePlan setScreenOffTime(int optionIndex);
// Status bytes of the accessory segment, stored as given.
WritePlan setDataRecordStatus(std::uint8_t status);
WritePlan setDifferDataStatus(std::uint8_t status);

// ---- Ethernet
struct EthernetState
{
    std::uint8_t dhcp = 0;      // stored EthDhcp byte
    QByteArray ip;              // stored texts
    QByteArray gateway;
    QByteArray mask;
    QByteArray httpPort;
    QByteArray ftpPort;
};

// dhcpFlag 1 switches DHCP on (both DHCP bytes '1') unless it is on already ('0' is the only
// fixed-address value); any other dhcpFlag switches it off and stores each text that differs from
// the stored one in its stored form. Anything stored is announced with the Ethernet change, whose
// summary character is '2'; nothing changed writes nothing.
WritePlan setEthernet(const EthernetState &stored, int dhcpFlag, const QByteArray &ip,
                      const QByteArray &gateway, const QByteArray &mask,
                      const QByteArray &httpPort, const QByteArray &ftpPort);

// ---- Actions: the action's character, then the action summary
// USB mode: the mode character ('0' + mode), the line "[GUI]:>set usbmode:" with it, then the USB
// mode action.
WritePlan setUsbMode(int mode);
// Power saving on (action character '2') or off ('1').
WritePlan setPowerSave(bool enable);
WritePlan cleanEphemeris();
WritePlan startSelfCheck();

// ---- Power, maintenance and watchdog requests
WritePlan systemPowerOff();
WritePlan systemReboot();
WritePlan restoreFactorySettings();
// Reset kind 1 (cold reset) and every other kind (hot reset).
WritePlan resetOEM(int resetFlag);
// The feed byte first, then the event byte that announces it.
WritePlan feedWatchdog();

// ---- Key actions (KeyActions.h): an action code's event or request byte, then the summary byte
// of the same segment; a code without an action writes nothing.
WritePlan keyAction(std::int32_t action);

} // namespace CommandPlans
