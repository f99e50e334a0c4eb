#include "device/DeviceController.h"
#include "device/DeviceControllerReads.h"

#include "core/CommandPlans.h"
#include "core/KeyActions.h"
#include "core/ScreenSleep.h"
#include "core/StationActions.h"
#include "device/AttachedSegments.h"

#include <QThread>

#include <cstdio>

// The device controller's segment commands. Each builds its write plan (core/CommandPlans.h,
// core/StationActions.h) from its arguments and, where the rules compare with them, the values it
// reads, and carries the plan out: the stores and flags in the plan's order (value, group or action
// flag, summary flag), with the pauses between. Nothing waits for the main service.
//
// Every command that stores into the static parameter segment writes nothing at all, no flag
// either, when that segment is not attached: a flag would announce a value that is not there.

using namespace FieldReads;

namespace {

// Carries a plan out in its order: field stores, flag bytes, pauses, printed lines. A field store
// that fails (its segment is not attached) ends the plan there, so no flag announces a value that
// was not stored; the answer is then false, otherwise the plan's own.
bool carryOut(const WritePlan &plan)
{
    for (const WritePlan::Step &step : plan.steps) {
        switch (step.kind) {
        case WritePlan::Kind::Byte:
            if (!AttachedSegments::writeByte(*step.target, static_cast<quint8>(step.value.at(0))))
                return false;
            break;
        case WritePlan::Kind::Text:
            if (!AttachedSegments::writeText(*step.target, step.value))
                return false;
            break;
        case WritePlan::Kind::Bytes:
            if (!AttachedSegments::views().writeBytes(*step.target, step.value.left(step.target->width)))
                return false;
            break;
        case WritePlan::Kind::Flag:
            AttachedSegments::writeFlag(*step.target, step.value.at(0));
            break;
        case WritePlan::Kind::Pause:
            QThread::msleep(static_cast<unsigned long>(step.pauseMs));
            break;
        case WritePlan::Kind::Print:
            std::fwrite(step.value.constData(), 1, static_cast<std::size_t>(step.value.size()), stdout);
            std::fflush(stdout);
            break;
        }
    }
    return plan.result;
}

} // namespace

// ---- Settings

bool DeviceController::setLanguage(Language language)
{
    return carryOut(CommandPlans::setLanguage(language));
}

bool DeviceController::setWorkMode(WorkMode Mode)
{
    if (!staticAttached()) {
        std::printf("%s:%c error\r\n", "setWorkMode", static_cast<char>(Mode));
        std::fflush(stdout);
        return false;
    }
    return carryOut(CommandPlans::setWorkMode(Mode));
}

bool DeviceController::setDataLink(DataLink Datalink)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setDataLink(Datalink));
}

bool DeviceController::setWifiEnable(bool Enable)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setWifiEnable(Enable));
}

bool DeviceController::setWifiMode(int Mode)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setWifiMode(Mode));
}

bool DeviceController::selectSIMCard(uchar ID)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::selectSIMCard(ID));
}

// The protocol field is zero-filled over its first 32 bytes and gets at most 32 bytes of the
// name (whole UTF-8 characters); a 32-byte name has no terminator inside those 32 bytes.
bool DeviceController::setRadioProtocol(QString Protocol)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setRadioProtocol(Protocol));
}

bool DeviceController::setRadioPower(int powerFlag)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setRadioPower(powerFlag));
}

bool DeviceController::setRadioAirBaudRate(int BaudRate)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setRadioAirBaudRate(BaudRate));
}

bool DeviceController::setRadioDataBaudRate(int BaudRate)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setRadioDataBaudRate(BaudRate));
}

// All 4 bytes of the channel field are written: the channel's first (at most 4) bytes, then
// zeros; a channel of 4 or more characters fills the field without a terminator.
bool DeviceController::setRadioChannel(QString Channel)
{
    if (!staticAttached())
        return false;
    return carryOut(CommandPlans::setRadioChannel(Channel));
}

bool DeviceController::setRadioParam(QString Protocol, int Power, QString Channel,
                                     int AirBaudRate, int DataBaudrate)
{
    if (!staticAttached())
        return false;
    // The five parts go through this object's own setters. A rejected part (an empty protocol or
    // channel) keeps its old value; the change is raised for the others all the same.
    setRadioProtocol(Protocol);
    setRadioPower(Power);
    setRadioChannel(Channel);
    setRadioAirBaudRate(AirBaudRate);
    setRadioDataBaudRate(DataBaudrate);
    carryOut(CommandPlans::radioChange());
    return true;
}

void DeviceController::setTimeZone(int timezone)
{
    // No flag: the page applies the USB mode right after, and that action follows this text.
    carryOut(CommandPlans::setTimeZone(timezone));
}

void DeviceController::setScreenOffTime(int timeflag)
{
    carryOut(CommandPlans::setScreenOffTime(timeflag));
    // The panel's own sleep rule follows the new time at once, stored or not.
    screenOffSeconds = ScreenSleep::secondsForCode(ScreenSleep::codeForOptionIndex(timeflag));
    sleepCounter = 0;
}

void DeviceController::setDataRecordStatus(uchar Status)
{
    carryOut(CommandPlans::setDataRecordStatus(Status));
}

// Stores the byte without a flag (the home screen writes '0' back after showing traffic).
void DeviceController::setDifferDataStatus(uchar Status)
{
    carryOut(CommandPlans::setDifferDataStatus(Status));
}

// Texts longer than their fields (15 bytes for an address, 5 for a port) are stored cut to the
// field and compared in that form, so saving the same long text twice changes nothing.
void DeviceController::setEthernet(int DHCPflag, QString IPClassStr, QString GatewayStr,
                                   QString MaskStr, QString HttpPort, QString FtpPort)
{
    if (!staticAttached())
        return;
    CommandPlans::EthernetState stored;
    stored.dhcp = fieldByte(Layout::EthDhcp);
    stored.ip = AttachedSegments::readText(Layout::EthIP);
    stored.gateway = AttachedSegments::readText(Layout::EthGateway);
    stored.mask = AttachedSegments::readText(Layout::EthMask);
    stored.httpPort = AttachedSegments::readText(Layout::EthHttpPort);
    stored.ftpPort = AttachedSegments::readText(Layout::EthFtpPort);
    carryOut(CommandPlans::setEthernet(stored, DHCPflag, IPClassStr.toUtf8(), GatewayStr.toUtf8(),
                                       MaskStr.toUtf8(), HttpPort.toUtf8(), FtpPort.toUtf8()));
}

// ---- Actions

void DeviceController::setUsbMode(int usbmode)
{
    if (!staticAttached())
        return;
    carryOut(CommandPlans::setUsbMode(usbmode));
}

bool DeviceController::setPowerSave(bool Enable)
{
    return carryOut(CommandPlans::setPowerSave(Enable));
}

bool DeviceController::cleanEphemeris()
{
    return carryOut(CommandPlans::cleanEphemeris());
}

bool DeviceController::startSelfCheck()
{
    return carryOut(CommandPlans::startSelfCheck());
}

// A sample interval longer than its field (4 characters) is stored cut to 4 characters, and is
// compared in that form, so asking again for the same interval changes nothing.
bool DeviceController::setRecordAction(int flag, QString Sample, int fileType, int FileInterval)
{
    if (!staticAttached())
        return false;
    StationActions::RecordState state;
    state.sampleInterval = AttachedSegments::readText(Layout::RecordSampleInterval);
    state.fileType = fieldByte(Layout::RecordFileType);
    state.fileInterval = AttachedSegments::readText(Layout::RecordFileInterval);
    state.recording = fieldIs(Layout::RecordStatus, '1');
    return carryOut(
            StationActions::recordAction(state, flag, Sample.toUtf8(), fileType, FileInterval));
}

// A differential format longer than its field (15 characters) is stored cut to 15 characters and
// compared in that form.
bool DeviceController::setBaseAction(int flag, QString DiffType)
{
    if (!staticAttached())
        return false;
    StationActions::BaseState state;
    state.active = fieldIs(Layout::BaseStatus, '1') || fieldIs(Layout::BaseStatus, '2');
    state.diffType = AttachedSegments::readText(Layout::DiffType);
    return carryOut(StationActions::baseAction(state, flag, DiffType.toUtf8()));
}

// ---- Power, maintenance and watchdog requests

bool DeviceController::systemPowerOff()
{
    return carryOut(CommandPlans::systemPowerOff());
}

bool DeviceController::systemReboot()
{
    return carryOut(CommandPlans::systemReboot());
}

bool DeviceController::restoreFactorySettings()
{
    return carryOut(CommandPlans::restoreFactorySettings());
}

bool DeviceController::resetOEM(int ResetFlag)
{
    return carryOut(CommandPlans::resetOEM(ResetFlag));
}

void DeviceController::feedWatchdog()
{
    // A segment the main service removed and created anew is followed first, so that the sign of
    // life reaches the segment the main service now looks at.
    AttachedSegments::followRemovedSegments();
    carryOut(CommandPlans::feedWatchdog());
}

// ---- Key actions

void DeviceController::keyEventProcess(char Action, qlonglong Duration)
{
    carryOut(CommandPlans::keyAction(KeyActions::actionFor(Action, Duration)));
}
