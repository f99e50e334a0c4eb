#include "DeviceController.h"
#include "Utilities.h"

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
// property `device`, owned by the Application. The registration line stays on line 33, ahead
// of every other include: its line number is part of the helper's name (DeviceController33).
//
// The definitions follow the class: construction, then the method groups (language, key
// property, status queries and texts, settings commands, option lists, Ethernet editing,
// front-panel hardware, self-check and ephemeris). The rules they apply live in core/:
// StatusCodes, PositionText, OptionLists, TimeZones, RadioSettings, EthernetEdit and
// StationActions for the receiver's settings; KeyActions, Accelerometer, Buzzer, PowerRequests,
// PanelDevices and ScreenSleep for the panel's hardware; SelfCheck for the module checks. The
// board's devices are reached only through hw/DeviceIo, so that tests can record every request.
//
QUARVELIN_QUICK_CONTROL_REGISTER(DeviceController)

#include "SharedSegments.h"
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
    // No flag announces a language that could not be stored.
    if (!Segments::writeByte(Layout::Language, static_cast<quint8>(language)))
        return false;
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
#include "core/EthernetEdit.h"
#include "core/Languages.h"
#include "core/OptionLists.h"
#include "core/PositionText.h"
#include "core/RadioSettings.h"
#include "core/StationActions.h"
#include "core/StatusCodes.h"
#include "core/TimeZones.h"

#include <QDebug>
#include <QThread>

namespace ControllerFields {

quint8 fieldByte(const Layout::Field &field)
{
    return Segments::readByte(field);
}

bool fieldIs(const Layout::Field &field, char value)
{
    return Segments::readByte(field) == static_cast<quint8>(value);
}

bool staticAttached()
{
    return Segments::isAttached(Layout::SegmentId::StaticDbPara);
}

// Exactly `bytes` (at most the field's width) at the field's offset, in one store: for the radio
// fields whose setters zero-fill them.
void writeFieldBytes(const Layout::Field &field, const QByteArray &bytes)
{
    Q_ASSERT(bytes.size() <= field.width);
    Segments::views().writeBytes(field, bytes.left(field.width));
}

// A change: the group's flag, then the summary flag of the change-flag segment.
void raiseChange(const Layout::Field &group)
{
    Segments::writeFlag(group, '1');
    Segments::writeFlag(Layout::ChangeSummary, '1');
}

// An action: its character, then the summary flag of the action-flag segment.
void raiseAction(const Layout::Field &action, char value)
{
    Segments::writeFlag(action, value);
    Segments::writeFlag(Layout::ActionSummary, '1');
}

QVariantList variantList(const QStringList &texts)
{
    QVariantList list;
    for (const QString &t : texts)
        list.append(t);
    return list;
}

template <typename Container>
QVariantList variantList(const Container &values)
{
    QVariantList list;
    for (const auto &v : values)
        list.append(QVariant::fromValue(v));
    return list;
}

// The entries of a "|"-separated text, shown on the debug output first.
QVariantList textEntries(const QString &text)
{
    qDebug() << text;
    return variantList(OptionLists::parts(text));
}

} // namespace ControllerFields

using namespace ControllerFields;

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
    // The system name of the entry being looked at; the walk is done with it before the next.
    char system[Layout::SatSystem.width];
    const auto counts = StatusCodes::countUsedSatellites(Layout::SatelliteEntryCount, [&system](int i) {
        StatusCodes::SatelliteEntry e;
        e.valid = Segments::readInt32(Layout::satelliteField(Layout::SatEntryValid, i));
        if (e.valid != 0) {
            const int length = Segments::copyText(Layout::satelliteField(Layout::SatSystem, i), system, sizeof system);
            e.system = std::string_view(system, static_cast<std::size_t>(length));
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
    // Asked once a second by the home screen: only the first characters matter, read in place.
    char serial[StatusCodes::SingleBdsPrefixLength];
    const int length = Segments::copyText(Layout::DeviceSN, serial, sizeof serial);
    return StatusCodes::isSingleBds(std::string_view(serial, static_cast<std::size_t>(length)));
}

bool DeviceController::getSafeFlag()
{
    return fieldIs(Layout::SafeFlag, '1');
}

// ---- Settings commands

bool DeviceController::setPowerSave(bool Enable)
{
    raiseAction(Layout::ActionPowerSave, Enable ? '2' : '1');
    return true;
}

bool DeviceController::isPowerSaveEnabled()
{
    return fieldIs(Layout::PowerSaveEnable, '1');
}

DeviceController::WorkMode DeviceController::getWorkMode()
{
    return static_cast<WorkMode>(fieldByte(Layout::WorkMode));
}

bool DeviceController::setWorkMode(WorkMode Mode)
{
    if (!staticAttached()) {
        std::printf("%s:%c error\r\n", "setWorkMode", static_cast<char>(Mode));
        std::fflush(stdout);
        return false;
    }
    Segments::writeByte(Layout::WorkMode, static_cast<quint8>(Mode));
    raiseChange(Layout::ChangeWorkMode);
    return true;
}

DeviceController::DataLink DeviceController::getDataLink()
{
    return static_cast<DataLink>(fieldByte(Layout::DataLink));
}

bool DeviceController::setDataLink(DataLink Datalink)
{
    if (!staticAttached())
        return false;
    Segments::writeByte(Layout::DataLink, static_cast<quint8>(Datalink));
    raiseChange(Layout::ChangeWorkMode);
    return true;
}

// Every command below that stores into the static parameter segment writes nothing at all, no
// flag either, when that segment is not attached: a flag would announce a value that is not there.

bool DeviceController::isWifiEnable()
{
    return fieldIs(Layout::WifiEnable, '1');
}

bool DeviceController::setWifiEnable(bool Enable)
{
    if (!staticAttached())
        return false;
    Segments::writeByte(Layout::WifiEnable, Enable ? '1' : '0');
    raiseChange(Layout::ChangeWifi);
    return true;
}

uchar DeviceController::getWifiMode()
{
    return fieldIs(Layout::WifiMode, '1') ? 1 : 0;
}

bool DeviceController::setWifiMode(int Mode)
{
    if ((Mode != 0 && Mode != 1) || !staticAttached())
        return false;
    Segments::writeByte(Layout::WifiMode, static_cast<quint8>('0' + Mode));
    raiseChange(Layout::ChangeWifi);
    return true;
}

uchar DeviceController::getSIMCardUsed()
{
    return fieldIs(Layout::SimCardSelect, '1') ? '1' : '0';
}

bool DeviceController::selectSIMCard(uchar ID)
{
    if (!staticAttached())
        return false;
    Segments::writeByte(Layout::SimCardSelect, ID == '1' ? '1' : '0');
    raiseChange(Layout::ChangeSimCard);
    return true;
}

QString DeviceController::getRadioModel()
{
    return Segments::readString(Layout::RadioModel);
}

QString DeviceController::getRadioProtocolCur()
{
    return Segments::readString(Layout::RadioProtocol);
}

int DeviceController::getRadioPowerCur()
{
    return RadioSettings::powerRowForText(Segments::readText(Layout::RadioPower));
}

int DeviceController::getRadioAirBaudRateCur()
{
    return RadioSettings::rowForValue(RadioSettings::AirBaudRate,
                                      Segments::readText(Layout::RadioAirBaudRate));
}

int DeviceController::getRadioDataBaudRateCur()
{
    return RadioSettings::rowForValue(RadioSettings::DataBaudRate,
                                      Segments::readText(Layout::RadioDataBaudRate));
}

uint DeviceController::getRadioChannelCur()
{
    // atoi's value, as an unsigned number (the field holds at most 4 characters).
    return static_cast<uint>(static_cast<int>(
            RadioSettings::leadingInteger(Segments::readText(Layout::RadioChannel))));
}

// The protocol field is zero-filled over its first 32 bytes and gets at most 32 bytes of the
// name (whole UTF-8 characters); a 32-byte name has no terminator inside those 32 bytes.
bool DeviceController::setRadioProtocol(QString Protocol)
{
    if (Protocol.isEmpty() || !staticAttached())
        return false;
    writeFieldBytes(Layout::RadioProtocol, RadioSettings::protocolField(Protocol));
    return true;
}

bool DeviceController::setRadioPower(int powerFlag)
{
    if (!staticAttached())
        return false;
    Segments::writeText(Layout::RadioPower, RadioSettings::textFor(RadioSettings::Power, powerFlag));
    return true;
}

bool DeviceController::setRadioAirBaudRate(int BaudRate)
{
    if (!staticAttached())
        return false;
    Segments::writeText(Layout::RadioAirBaudRate,
                        RadioSettings::textFor(RadioSettings::AirBaudRate, BaudRate));
    return true;
}

bool DeviceController::setRadioDataBaudRate(int BaudRate)
{
    if (!staticAttached())
        return false;
    Segments::writeText(Layout::RadioDataBaudRate,
                        RadioSettings::textFor(RadioSettings::DataBaudRate, BaudRate));
    return true;
}

// All 4 bytes of the channel field are written: the channel's first (at most 4) bytes, then
// zeros; a channel of 4 or more characters fills the field without a terminator.
bool DeviceController::setRadioChannel(QString Channel)
{
    if (Channel.isEmpty() || !staticAttached())
        return false;
    writeFieldBytes(Layout::RadioChannel, RadioSettings::channelField(Channel));
    return true;
}

bool DeviceController::setRadioParam(QString Protocol, int Power, QString Channel,
                                     int AirBaudRate, int DataBaudrate)
{
    if (!staticAttached())
        return false;
    // A rejected part (an empty protocol or channel) keeps its old value; the change is raised
    // for the others all the same.
    setRadioProtocol(Protocol);
    setRadioPower(Power);
    setRadioChannel(Channel);
    setRadioAirBaudRate(AirBaudRate);
    setRadioDataBaudRate(DataBaudrate);
    raiseChange(Layout::ChangeRadio);
    return true;
}

uchar DeviceController::getTimeZone()
{
    return static_cast<uchar>(TimeZones::rowForText(Segments::readText(Layout::TimeZone)));
}

void DeviceController::setTimeZone(int timezone)
{
    // No flag: the page applies the USB mode right after, and that action follows this text.
    Segments::writeText(Layout::TimeZone, TimeZones::textForRow(timezone));
}

QVariantList DeviceController::getTimeZoneAvailable()
{
    QVariantList list;
    for (int row = 0; row < TimeZones::ZoneCount; ++row)
        list.append(TimeZones::displayText(row));
    return list;
}

uchar DeviceController::getUsbMode()
{
    return static_cast<uchar>(fieldByte(Layout::UsbMode) - '0');
}

void DeviceController::setUsbMode(int usbmode)
{
    if (!staticAttached())
        return;
    const char mode = static_cast<char>('0' + usbmode);
    Segments::writeByte(Layout::UsbMode, static_cast<quint8>(mode));
    std::printf("\n\n[GUI]:>set usbmode:%c\n\n", mode);
    std::fflush(stdout);
    raiseAction(Layout::ActionUsbMode, '1');
}

namespace ControllerFields {

// Carries a station plan out in its order: field stores, flag bytes, pauses.
void carryOut(const StationActions::Plan &plan)
{
    for (const StationActions::Step &step : plan.steps) {
        if (!step.target) {
            QThread::msleep(static_cast<unsigned long>(step.pauseMs));
        } else if (step.target->encoding == Layout::Encoding::Flag) {
            Segments::writeFlag(*step.target, step.value.at(0));
        } else if (step.target->encoding == Layout::Encoding::Text) {
            Segments::writeText(*step.target, step.value);
        } else {
            Segments::writeByte(*step.target, static_cast<quint8>(step.value.at(0)));
        }
    }
}

} // namespace ControllerFields

bool DeviceController::getRecordStatus()
{
    return fieldIs(Layout::RecordStatus, '1');
}

QString DeviceController::getRecordSampleInterval()
{
    return Segments::readString(Layout::RecordSampleInterval);
}

int DeviceController::getRecordFileType()
{
    return int(fieldByte(Layout::RecordFileType)) - '0';
}

int DeviceController::getRecordFileInterval()
{
    return RadioSettings::rowForText(RadioSettings::FileInterval,
                                     Segments::readText(Layout::RecordFileInterval));
}

// A sample interval longer than its field (4 characters) is stored cut to 4 characters, and is
// compared in that form, so asking again for the same interval changes nothing.
bool DeviceController::setRecordAction(int flag, QString Sample, int fileType, int FileInterval)
{
    if (!staticAttached())
        return false;
    StationActions::RecordState state;
    state.sampleInterval = Segments::readText(Layout::RecordSampleInterval);
    state.fileType = fieldByte(Layout::RecordFileType);
    state.fileInterval = Segments::readText(Layout::RecordFileInterval);
    state.recording = fieldIs(Layout::RecordStatus, '1');
    const StationActions::Plan plan =
            StationActions::recordAction(state, flag, Sample.toUtf8(), fileType, FileInterval);
    carryOut(plan);
    return plan.result;
}

QString DeviceController::getDiffType()
{
    return Segments::readString(Layout::DiffType);
}

bool DeviceController::getBaseStatus()
{
    return fieldIs(Layout::BaseStatus, '2');
}

// A differential format longer than its field (15 characters) is stored cut to 15 characters and
// compared in that form.
bool DeviceController::setBaseAction(int flag, QString DiffType)
{
    if (!staticAttached())
        return false;
    StationActions::BaseState state;
    state.active = fieldIs(Layout::BaseStatus, '1') || fieldIs(Layout::BaseStatus, '2');
    state.diffType = Segments::readText(Layout::DiffType);
    const StationActions::Plan plan = StationActions::baseAction(state, flag, DiffType.toUtf8());
    carryOut(plan);
    return plan.result;
}

// ---- Option lists

QVariantList DeviceController::getLanguageAvailab()
{
    QVariantList list;
    for (const Languages::LanguageFile &language : Languages::Files)
        list.append(language.code);
    return list;
}

QString DeviceController::getLanguageName(int code)
{
    for (const Languages::LanguageFile &language : Languages::Files) {
        if (language.code == code)
            return QString::fromUtf8(language.name);
    }
    return QString();
}

QVariantList DeviceController::getWorkModeAvailab()
{
    qDebug() << OptionLists::WorkModeText;
    return variantList(OptionLists::workModeCodes());
}

QVariantList DeviceController::getDataLinkAvailab()
{
    const QByteArray stored = Segments::readText(Layout::DataLinkList);
    qDebug() << QString::fromUtf8(stored);
    return variantList(OptionLists::dataLinkCodes(stored));
}

QVariantList DeviceController::getRadioProtocolAvailable()
{
    return textEntries(Segments::readString(Layout::RadioProtocolList));
}

QVariantList DeviceController::getRadioPowerAvailable()
{
    return textEntries(QString::fromLatin1(OptionLists::PowerText));
}

QVariantList DeviceController::getRadioAirBaudRateAvailable()
{
    QVariantList list;
    for (const char *rate : RadioSettings::AirBaudRates)
        list.append(QString::fromLatin1(rate));
    return list;
}

QVariantList DeviceController::getRadioDataBaudRateAvailable()
{
    QVariantList list;
    for (const char *rate : RadioSettings::DataBaudRates)
        list.append(QString::fromLatin1(rate));
    return list;
}

uint DeviceController::getRadioChannelAvailable(QString l_Protocol)
{
    QStringList offered;
    for (const QVariant &entry : getRadioProtocolAvailable())
        offered.append(entry.toString());
    return OptionLists::radioChannelCount(l_Protocol, offered);
}

QVariantList DeviceController::getSampleIntervalAvailable()
{
    return textEntries(Segments::readString(Layout::SampleIntervalList));
}

QVariantList DeviceController::getDiffTypeAvailable()
{
    return textEntries(Segments::readString(Layout::DiffTypeList));
}

// ---- Ethernet editing

namespace ControllerFields {

// The edit functions work on UTF-8 bytes; a text they leave alone is handed back as it came.
QString edited(const QString &in, const QByteArray &inBytes, const QByteArray &out)
{
    return out == inBytes ? in : QString::fromUtf8(out);
}

} // namespace ControllerFields

QString DeviceController::setIPstrIndex(bool upflag, int index, QString iP_String)
{
    const QByteArray bytes = iP_String.toUtf8();
    return edited(iP_String, bytes, EthernetEdit::stepAddress(upflag, index, bytes));
}

QString DeviceController::process_IPClassStr(QString IPStr)
{
    const QByteArray bytes = IPStr.toUtf8();
    return edited(IPStr, bytes, EthernetEdit::addressEditText(bytes));
}

QString DeviceController::restore_IPClassStr(QString ResIPClassStr)
{
    const QByteArray bytes = ResIPClassStr.toUtf8();
    return edited(ResIPClassStr, bytes, EthernetEdit::withoutBlanks(bytes));
}

QString DeviceController::setPortstrIndex(bool upflag, int index, QString Port_String)
{
    const QByteArray bytes = Port_String.toUtf8();
    return edited(Port_String, bytes, EthernetEdit::stepPort(upflag, index, bytes));
}

QString DeviceController::change_PortStr(QString PortStr, bool restore)
{
    const QByteArray bytes = PortStr.toUtf8();
    return edited(PortStr, bytes, restore ? EthernetEdit::portFromEditText(bytes)
                                          : EthernetEdit::portEditText(bytes));
}

// Texts longer than their fields (15 bytes for an address, 5 for a port) are stored cut to the
// field and compared in that form, so saving the same long text twice changes nothing.
void DeviceController::setEthernet(int DHCPflag, QString IPClassStr, QString GatewayStr,
                                   QString MaskStr, QString HttpPort, QString FtpPort)
{
    if (!staticAttached())
        return;
    bool changed = false;
    if (DHCPflag == 1) {
        if (fieldIs(Layout::EthDhcp, '0')) {
            Segments::writeByte(Layout::EthDhcp, '1');
            Segments::writeByte(Layout::EthDhcpCopy, '1');
            changed = true;
        }
    } else {
        // Any value but '0' reads as DHCP (getDHCPstatus), so any such value is switched off.
        if (!fieldIs(Layout::EthDhcp, '0')) {
            Segments::writeByte(Layout::EthDhcp, '0');
            Segments::writeByte(Layout::EthDhcpCopy, '0');
            changed = true;
        }
        const struct { const Layout::Field &field; const QString &text; } texts[] = {
            { Layout::EthIP, IPClassStr },
            { Layout::EthGateway, GatewayStr },
            { Layout::EthMask, MaskStr },
            { Layout::EthHttpPort, HttpPort },
            { Layout::EthFtpPort, FtpPort },
        };
        for (const auto &t : texts) {
            const QByteArray bytes = t.text.toUtf8();
            if (StationActions::storedForm(t.field, bytes) != Segments::readText(t.field)) {
                Segments::writeText(t.field, bytes);
                changed = true;
            }
        }
    }
    if (changed) {
        Segments::writeFlag(Layout::ChangeEthernet, '1');
        Segments::writeFlag(Layout::ChangeSummary, '2');
    }
}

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
    // A segment the main service removed and created anew is followed first, so that the sign of
    // life reaches the segment the main service now looks at.
    Segments::followRemovedSegments();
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
