#include "DeviceController.h"

#include "SharedSegments.h"
#include "Utilities.h"
#include "core/ScreenSleep.h"
#include "core/Accelerometer.h"
#include "core/Buzzer.h"
#include "core/KeyActions.h"
#include "core/PanelDevices.h"
#include "core/PowerRequests.h"
#include "core/SelfCheck.h"
#include "hw/DeviceIo.h"
#include "qma6100.h"

#include <cstdio>

// DeviceController is thin: the rules (code tables, text formats, editing arithmetic) live in
// small pure functions under core/, and the methods here read the segments through the layout
// table, call those functions and write the results back.
//
// Conventions every method follows:
//  - Fields are named through the layout table (Layout::WorkMode, ...) and reached through
//    Segments::, which bounds every access: an unattached segment reads as zeros and drops
//    writes, a text never reads or writes past its field.
//  - A settings command writes its parameter bytes first, then the group's change flag, then the
//    summary flag at offset 0 of the same flag segment. An action writes its action byte, then
//    the action summary flag. The main service looks at the summary flag only, so it must find
//    the value and the group flag in place by then; the stores are fenced (FieldAccess.h).
//  - Nothing waits for the main service and nothing is cached: every query reads the segment at
//    the moment of the call.
//  - Failures are reported with a short line on standard output ("\r\n" line ends) and the
//    operation carries on; nothing throws.
//
// The type is registered so that QML can read its enumerations; the live object is the context
// property `device`, owned by the Application. The registration line stays on line 33: its line
// number is part of the helper's name (DeviceController33), which the registration
// set and the program's diagnostics show; keep the lines above it in number when editing this
// comment.
//
//
QUARVELIN_QUICK_CONTROL_REGISTER(DeviceController)

DeviceController::DeviceController(QObject *parent)
    : QObject(parent),
      lcdFd(-1),
      keyFd(-1),
      accFd(-1),
      screenOffSeconds(0),
      sleepCounter(0),
      screenOnFlag(false),
      orientationFlag(1),
      beepCounter(0),
      buzzerState(0),
      m_keyPressIndex(KEY_PRESS_NONE)
{
    std::printf("%s\r\n", "Init");
    std::fflush(stdout);

    // The front panel's devices. A device that does not open is reported once and leaves its
    // descriptor at -1; every later request on it then fails and is reported by the operation.
    keyFd = DeviceIo::open(PanelDevices::KeyPath, PanelDevices::KeyOpenFlags);
    if (keyFd < 0)
        std::printf("Open tarnix_key device fail!!\r\n");

    lcdFd = DeviceIo::open(PanelDevices::LcdPath, PanelDevices::LcdOpenFlags);
    if (lcdFd < 0)
        std::printf("Open LCD device fail!!\r\n");

    // The accelerometer presence device only says the chip is fitted. Without it there is no
    // probe and no wait; orientationFlag keeps its start value until controlACC() decides.
    accFd = DeviceIo::open(PanelDevices::AccPresencePath, PanelDevices::AccPresenceOpenFlags);
    if (accFd < 0) {
        std::printf("Error:can't open ACC device!\n");
    } else {
        qma6100_init();
        // Up to five readings 100 ms apart; the first with non-zero y and z sets the direction.
        for (int attempt = 0; attempt < 5; ++attempt) {
            int xyz[3] = { 0, 0, 0 };
            if (qma6100_read_raw_xyz(xyz) == 1 && xyz[1] != 0 && xyz[2] != 0) {
                orientationFlag = Accelerometer::orientationForZ(xyz[2], orientationFlag);
                screenControlDirection();
                break;
            }
            qma6100_delay(100);
        }
    }

    buzzerState = 0;
    screenOn();
    std::fflush(stdout);

    Segments::attachAll();

    beepCounter = 0;
    sleepCounter = 0;
    screenOnFlag = true;

    screenOffSeconds = ScreenSleep::secondsForCode(Segments::readByte(Layout::ScreenOffTime));
}

DeviceController::~DeviceController()
{
    // The segments stay attached for the life of the process.
    if (lcdFd >= 0)
        DeviceIo::close(lcdFd);
    if (keyFd >= 0)
        DeviceIo::close(keyFd);
    if (accFd >= 0)
        DeviceIo::close(accFd);
}

// ---- Language

bool DeviceController::setLanguage(Language language)
{
    Segments::writeByte(Layout::Language, static_cast<quint8>(language));
    Segments::writeFlag(Layout::ChangeLanguage, '1');
    Segments::writeFlag(Layout::ChangeSummary, '1');
    return true;
}

DeviceController::Language DeviceController::getLanguage()
{
    return static_cast<Language>(Segments::readByte(Layout::Language));
}

// ---- Key property

DeviceController::enKeyStatus DeviceController::keyPressIndex()
{
    return m_keyPressIndex;
}

void DeviceController::setkeyPressIndex(enKeyStatus key)
{
    sleepCounter = 0;
    // A key while the display sleeps only wakes it: no page sees that key. If the display does
    // not come on, the next key tries again.
    if (!screenOnFlag) {
        if (screenOn())
            screenOnFlag = true;
        return;
    }
    m_keyPressIndex = key;
    if (key != KEY_PRESS_NONE)
        emit keyStatusChanged();
}

// ---- Status queries and texts

// The rules of the queries, settings commands, option lists and Ethernet editing below.
#include "core/PositionText.h"
#include "core/StatusCodes.h"

namespace {

quint8 fieldByte(const Layout::Field &field)
{
    return Segments::readByte(field);
}

bool fieldIs(const Layout::Field &field, char value)
{
    return Segments::readByte(field) == static_cast<quint8>(value);
}

} // namespace

QString DeviceController::getDeviceSN()
{
    return Segments::readString(Layout::DeviceSN);
}

QString DeviceController::getFirmwareVersion()
{
    return Segments::readString(Layout::FirmwareVersion);
}

QString DeviceController::getOEMVersion()
{
    return Segments::readString(Layout::OemVersion);
}

int DeviceController::getElectricQuantity()
{
    return Segments::readInt32(Layout::ElectricQuantity);
}

int DeviceController::getPowerSource()
{
    // A NUL byte (a segment the main service has not written yet, or one not attached) counts as
    // the internal battery, '0', like a zero-filled segment everywhere else.
    const quint8 source = fieldByte(Layout::PowerSource);
    return source == 0 ? '0' : source;
}

float DeviceController::getBatterrVoltage()
{
    return Segments::readFloat32(Layout::BatteryVoltage);
}

float DeviceController::getExtPowerVoltage()
{
    return Segments::readFloat32(Layout::ExtPowerVoltage);
}

float DeviceController::getFreeCapacity()
{
    return Segments::readFloat32(Layout::FreeCapacity);
}

float DeviceController::getTotalCapacity()
{
    return Segments::readFloat32(Layout::TotalCapacity);
}

QString DeviceController::getTimeString()
{
    return QString::fromUtf8(PositionText::clock(Segments::readInt32(Layout::TimeHour),
                                                 Segments::readInt32(Layout::TimeMinute),
                                                 Segments::readFloat64(Layout::TimeSecond)));
}

DeviceController::SolutionType DeviceController::getSolType()
{
    return static_cast<SolutionType>(StatusCodes::solutionTypeFor(
            Segments::readInt32(Layout::SolutionStatus), fieldByte(Layout::SolFixFlag)));
}

int DeviceController::getSVNum()
{
    return Segments::readInt32(Layout::SvCount);
}

int DeviceController::getSolSVNum()
{
    return Segments::readInt32(Layout::SolutionSvCount);
}

DeviceController::stSVSol DeviceController::getAllSolSV()
{
    const auto counts = StatusCodes::countUsedSatellites(Layout::SatelliteEntryCount, [](int i) {
        StatusCodes::SatelliteEntry e;
        e.valid = Segments::readInt32(Layout::satelliteField(Layout::SatEntryValid, i));
        if (e.valid != 0) {
            e.system = Segments::readText(Layout::satelliteField(Layout::SatSystem, i));
            e.used = Segments::readByte(Layout::satelliteField(Layout::SatUsed, i));
        }
        return e;
    });
    stSVSol sol;
    sol.gpsNum = counts[0];
    sol.gloNum = counts[1];
    sol.bdsNum = counts[2];
    sol.galNum = counts[3];
    sol.qzssNum = counts[4];
    sol.sbasNum = counts[5];
    sol.irnssNum = counts[6];
    return sol;
}

uchar DeviceController::getDataRecordStatus()
{
    return fieldByte(Layout::DataRecordStatus);
}

void DeviceController::setDataRecordStatus(uchar Status)
{
    Segments::writeByte(Layout::DataRecordStatus, Status);
}

uchar DeviceController::getUSBDiskStatus()
{
    return fieldByte(Layout::UsbDiskStatus);
}

uchar DeviceController::getDifferDataStatus()
{
    return fieldByte(Layout::DifferDataStatus);
}

void DeviceController::setDifferDataStatus(uchar Status)
{
    Segments::writeByte(Layout::DifferDataStatus, Status);
}

uchar DeviceController::getNtripServerStatus()
{
    return fieldByte(Layout::NtripServerStatus);
}

bool DeviceController::isBTEnable()
{
    return fieldIs(Layout::BtEnable, '1');
}

bool DeviceController::isBTConnected()
{
    return fieldIs(Layout::BtConnected, '1');
}

uchar DeviceController::getBTMode()
{
    return fieldByte(Layout::BtMode);
}

uchar DeviceController::getWifiSignalLevel()
{
    return fieldByte(Layout::WifiSignalLevel);
}

uchar DeviceController::getWifiConnectStatus()
{
    return fieldByte(Layout::WifiConnectStatus);
}

bool DeviceController::isWifiConnected()
{
    return getWifiConnectStatus() == '2';
}

QString DeviceController::getWifiSSID()
{
    return Segments::readString(Layout::WifiSSID);
}

QString DeviceController::getWifiIP()
{
    return Segments::readString(Layout::WifiIP);
}

bool DeviceController::isGPRSEnable()
{
    return fieldIs(Layout::GprsEnable, '1');
}

uchar DeviceController::getGPRSStatus()
{
    return fieldByte(Layout::GprsStatus);
}

uchar DeviceController::getGPRSSignalLevel()
{
    return fieldByte(Layout::GprsSignalLevel);
}

bool DeviceController::isRadioEnabled()
{
    return fieldIs(Layout::RadioEnable, '1');
}

float DeviceController::getMainTemperatrue()
{
    return Segments::readFloat32(Layout::MainTemperature);
}

float DeviceController::getOEMTemperatrue()
{
    return Segments::readFloat32(Layout::OemTemperature);
}

QString DeviceController::getEthIP()
{
    return Segments::readString(Layout::EthIP);
}

QString DeviceController::getEthGateway()
{
    return Segments::readString(Layout::EthGateway);
}

QString DeviceController::getEthMask()
{
    return Segments::readString(Layout::EthMask);
}

QString DeviceController::getEthHttpPort()
{
    return Segments::readString(Layout::EthHttpPort);
}

QString DeviceController::getEthFtpPort()
{
    return Segments::readString(Layout::EthFtpPort);
}

bool DeviceController::getDHCPstatus()
{
    return !fieldIs(Layout::EthDhcp, '0');
}

QString DeviceController::getGuiVer()
{
    return PositionText::guiVersion(__DATE__, __TIME__);
}

QString DeviceController::getLatString()
{
    return QString::fromUtf8(PositionText::dms(Segments::readFloat64(Layout::Latitude)));
}

QString DeviceController::getLonString()
{
    return QString::fromUtf8(PositionText::dms(Segments::readFloat64(Layout::Longitude)));
}

QString DeviceController::getHeightString()
{
    return QString::fromUtf8(PositionText::height(Segments::readFloat64(Layout::Height)));
}

QString DeviceController::getPDOPString()
{
    return QString::fromUtf8(PositionText::pdop(Segments::readFloat32(Layout::PDOP)));
}

bool DeviceController::getLatFlag()
{
    return PositionText::hemisphereFlag(Segments::readFloat64(Layout::Latitude));
}

bool DeviceController::getLonFlag()
{
    return PositionText::hemisphereFlag(Segments::readFloat64(Layout::Longitude));
}

bool DeviceController::getSingleBDS()
{
    return StatusCodes::isSingleBds(Segments::readText(Layout::DeviceSN));
}

bool DeviceController::getSafeFlag()
{
    return fieldIs(Layout::SafeFlag, '1');
}

// ---- Settings commands

// ---- Option lists

// ---- Ethernet editing

// ---- Front-panel hardware

namespace {

// Handle of the display library that screenInit()/screenDeInit() bind to. The panel drives the
// display through the LCD device instead, so the handle is never acquired.
void *l_DisplayLibHandle = nullptr;

void writeFlags(const PowerRequests::Request &request)
{
    for (std::size_t i = 0; i < request.count; ++i)
        Segments::writeFlag(*request.writes[i].flag, request.writes[i].value);
}

} // namespace

void DeviceController::controlACC()
{
    int xyz[3] = { 0, 0, 0 };
    if (qma6100_read_raw_xyz(xyz) != 1)
        return;
    orientationFlag = Accelerometer::orientationForZ(xyz[2], orientationFlag);
    screenControlDirection();
}

bool DeviceController::screenInit()
{
    if (l_DisplayLibHandle)
        return true;
    std::printf("LCDLIB_Init failure:%d\n", -1);
    return false;
}

bool DeviceController::screenDeInit()
{
    if (l_DisplayLibHandle) {
        std::printf("LCDLIB_Exit failure:%d\n", -1);
        l_DisplayLibHandle = nullptr;
    }
    return false;
}

bool DeviceController::screenOn()
{
    if (DeviceIo::ioctl(lcdFd, PanelDevices::LcdDisplayOn, PanelDevices::LcdArgument) < 0) {
        std::printf("%s can not off LCD\r\n", "screenOn");
        return false;
    }
    return true;
}

bool DeviceController::screenOff()
{
    if (DeviceIo::ioctl(lcdFd, PanelDevices::LcdDisplayOff, PanelDevices::LcdArgument) < 0) {
        std::printf("%s can not off LCD\r\n", "screenOff");
        return false;
    }
    return true;
}

void DeviceController::screenControlDirection()
{
    if (DeviceIo::ioctl(lcdFd, PanelDevices::lcdDirectionFor(orientationFlag),
                        PanelDevices::LcdArgument) < 0)
        std::printf("%s can not change LCD Directio\r\n", "screenControlDirection");
}

void DeviceController::contolLCDdisplay()
{
    const ScreenSleep::Tick tick = ScreenSleep::tick(screenOffSeconds, screenOnFlag, sleepCounter);
    sleepCounter = tick.counter;
    // A failing screenOff() keeps the display counted as lit, so the next second tries again.
    if (tick.switchOff && screenOff()) {
        sleepCounter = 0;
        screenOnFlag = false;
    }
}

void DeviceController::setBuzzerWarningEnable(int ctl_flag)
{
    buzzerState = Buzzer::stateAfter(buzzerState, ctl_flag);
    beepCounter = Buzzer::counterAfter(beepCounter, ctl_flag);
    const unsigned long request = static_cast<unsigned int>(ctl_flag);
    if (DeviceIo::ioctl(keyFd, request, Buzzer::argumentFor(ctl_flag)) < 0)
        std::printf("Error:This is an error when ioctl key\n");
}

void DeviceController::controlBeep()
{
    const Buzzer::BeepTick tick = Buzzer::beepTick(buzzerState, beepCounter);
    beepCounter = tick.counter;
    if (tick.beep) {
        setBuzzerWarningEnable(Buzzer::BeepRequest);
        beepCounter = 0;
    }
}

bool DeviceController::systemPowerOff()
{
    writeFlags(PowerRequests::PowerOff);
    return true;
}

bool DeviceController::systemReboot()
{
    writeFlags(PowerRequests::Reboot);
    return true;
}

int DeviceController::getSystemPowerStatus()
{
    char first = '0';
    char second = '0';
    Segments::object(Layout::ShutdownFlag1.segment).ReadCommShM(&first, Layout::ShutdownFlag1.offset);
    Segments::object(Layout::ShutdownFlag2.segment).ReadCommShM(&second, Layout::ShutdownFlag2.offset);
    if (first == '1')
        return 1;
    return second == '1' ? 1 : 0;
}

bool DeviceController::restoreFactorySettings()
{
    writeFlags(PowerRequests::FactoryReset);
    return true;
}

bool DeviceController::resetOEM(int ResetFlag)
{
    writeFlags(PowerRequests::oemReset(ResetFlag));
    return true;
}

void DeviceController::feedWatchdog()
{
    writeFlags(PowerRequests::Watchdog);
}

void DeviceController::keyEventProcess(char Action, qlonglong Duration)
{
    const KeyActions::ActionWrites *writes =
        KeyActions::writesFor(KeyActions::actionFor(Action, Duration));
    if (!writes)
        return;
    Segments::writeFlag(*writes->first, writes->firstValue);
    Segments::writeFlag(*writes->second, writes->secondValue);
}

uchar DeviceController::getScreenOffTime()
{
    return ScreenSleep::optionIndexForCode(Segments::readByte(Layout::ScreenOffTime));
}

void DeviceController::setScreenOffTime(int timeflag)
{
    const quint8 code = ScreenSleep::codeForOptionIndex(timeflag);
    Segments::writeByte(Layout::ScreenOffTime, code);
    screenOffSeconds = ScreenSleep::secondsForCode(code);
    sleepCounter = 0;
}

// ---- Self-check and ephemeris

bool DeviceController::cleanEphemeris()
{
    Segments::writeFlag(Layout::ActionClearEphemeris, '1');
    Segments::writeFlag(Layout::ActionSummary, '1');
    return true;
}

bool DeviceController::startSelfCheck()
{
    Segments::writeFlag(Layout::ActionSelfCheck, '1');
    Segments::writeFlag(Layout::ActionSummary, '1');
    return true;
}

uchar DeviceController::getOEMSelfCheckStatus()
{
    return SelfCheck::foldOemCode(Segments::readByte(Layout::OemSelfCheck));
}

uchar DeviceController::getRadioSelfCheckStatus()
{
    return Segments::readByte(Layout::RadioSelfCheck);
}

uchar DeviceController::getBTSelfCheckStatus()
{
    return Segments::readByte(Layout::BtSelfCheck);
}

uchar DeviceController::getWifiSelfCheckStatus()
{
    return Segments::readByte(Layout::WifiSelfCheck);
}

uchar DeviceController::getGPRSSelfCheckStatus()
{
    return Segments::readByte(Layout::GprsSelfCheck);
}

uchar DeviceController::getSensorSelfCheckStatus()
{
    return Segments::readByte(Layout::SensorSelfCheck);
}

uchar DeviceController::getEEPROMSelfCheckStatus()
{
    return Segments::readByte(Layout::EepromSelfCheck);
}
