/*
 * Answers the pages' questions about the receiver from the attached segments. A Layout field names
 * the place, AttachedSegments or the FieldReads helpers fetch the bytes, and a cast, a comparison
 * or a core rule gives them the type the page expects. Many flags are stored as characters, so '1'
 * is tested and not 1, and the getters differ in whether they return the character or a number. No
 * value is kept between calls, so two queries made one after the other can show different moments.
 */
#include "device/DeviceController.h"
#include "device/DeviceControllerReads.h"

#include "core/PositionText.h"
#include "core/RadioSettings.h"
#include "core/ScreenSleep.h"
#include "core/SelfCheck.h"
#include "core/StatusCodes.h"
#include "core/TimeZones.h"
#include "device/AttachedSegments.h"

// The device controller's queries: each reads its fields afresh and returns them as stored or
// through the rule of core/ that maps them (StatusCodes, PositionText, RadioSettings, TimeZones,
// ScreenSleep, SelfCheck).

using namespace FieldReads;

// ---- Identification texts

QString DeviceController::getDeviceSN()
{
    return AttachedSegments::readString(Layout::DeviceSN);
}

QString DeviceController::getFirmwareVersion()
{
    return AttachedSegments::readString(Layout::FirmwareVersion);
}

QString DeviceController::getOEMVersion()
{
    return AttachedSegments::readString(Layout::OemVersion);
}

// ---- Battery and storage

int DeviceController::getElectricQuantity()
{
    return AttachedSegments::readInt32(Layout::ElectricQuantity);
}

int DeviceController::getPowerSource()
{
    // A NUL byte (a segment the main service has not written yet, or one not attached) counts as
    // the internal battery, '0', like a zero-filled segment everywhere else.
    const quint8 source = fieldByte(Layout::PowerSource);
    // The answer is a character code, so the internal battery is 48 ('0') and not 0; compare it
    // with characters.
    return source == 0 ? '0' : source;
}

float DeviceController::getBatterrVoltage()
{
    return AttachedSegments::readFloat32(Layout::BatteryVoltage);
}

float DeviceController::getExtPowerVoltage()
{
    return AttachedSegments::readFloat32(Layout::ExtPowerVoltage);
}

float DeviceController::getFreeCapacity()
{
    return AttachedSegments::readFloat32(Layout::FreeCapacity);
}

float DeviceController::getTotalCapacity()
{
    return AttachedSegments::readFloat32(Layout::TotalCapacity);
}

// ---- Power requests from the main service and power saving

int DeviceController::getSystemPowerStatus()
{
    // Both start as '0', so a read that leaves its variable untouched counts as no request.
    char first = '0';
    char second = '0';
    AttachedSegments::object(Layout::ShutdownFlag1.segment).ReadCommShM(&first, Layout::ShutdownFlag1.offset);
    AttachedSegments::object(Layout::ShutdownFlag2.segment).ReadCommShM(&second, Layout::ShutdownFlag2.offset);
    // Either flag is enough: '0' in the first and '1' in the second still gives 1. Any character
    // other than '1' counts as no request.
    if (first == '1')
        return 1;
    return second == '1' ? 1 : 0;
}

bool DeviceController::isPowerSaveEnabled()
{
    return fieldIs(Layout::PowerSaveEnable, '1');
}

// ---- Stored settings

DeviceController::Language DeviceController::getLanguage()
{
    // The stored byte becomes the enum value with no table in between, so the Language enumerators
    // must equal the stored codes.
    return static_cast<Language>(AttachedSegments::readByte(Layout::Language));
}

DeviceController::WorkMode DeviceController::getWorkMode()
{
    // As with the language, the enumerators must equal the stored bytes; setWorkMode() prints the
    // same enum as a character.
    return static_cast<WorkMode>(fieldByte(Layout::WorkMode));
}

DeviceController::DataLink DeviceController::getDataLink()
{
    return static_cast<DataLink>(fieldByte(Layout::DataLink));
}

bool DeviceController::isWifiEnable()
{
    return fieldIs(Layout::WifiEnable, '1');
}

// Returns the number 1 or 0, not the stored character; getSIMCardUsed() below returns characters
// instead.
uchar DeviceController::getWifiMode()
{
    return fieldIs(Layout::WifiMode, '1') ? 1 : 0;
}

// Any stored byte other than '1' is reported as card '0', so the caller gets one of two characters
// and no third case.
uchar DeviceController::getSIMCardUsed()
{
    return fieldIs(Layout::SimCardSelect, '1') ? '1' : '0';
}

QString DeviceController::getRadioModel()
{
    return AttachedSegments::readString(Layout::RadioModel);
}

QString DeviceController::getRadioProtocolCur()
{
    return AttachedSegments::readString(Layout::RadioProtocol);
}

int DeviceController::getRadioPowerCur()
{
    return RadioSettings::powerRowForText(AttachedSegments::readText(Layout::RadioPower));
}

// The answer is the row the stored rate has in RadioSettings, not the rate itself, so it serves as
// a list position.
int DeviceController::getRadioAirBaudRateCur()
{
    return RadioSettings::rowForValue(RadioSettings::AirBaudRate,
                                      AttachedSegments::readText(Layout::RadioAirBaudRate));
}

int DeviceController::getRadioDataBaudRateCur()
{
    return RadioSettings::rowForValue(RadioSettings::DataBaudRate,
                                      AttachedSegments::readText(Layout::RadioDataBaudRate));
}

// The inner cast to int comes first so that a negative text wraps as a 32-bit value: "-1" gives
// 4294967295. As with atoi, a text without leading digits gives 0.
uint DeviceController::getRadioChannelCur()
{
    // atoi's value, as an unsigned number (the field holds at most 4 characters).
    return static_cast<uint>(static_cast<int>(
            RadioSettings::leadingInteger(AttachedSegments::readText(Layout::RadioChannel))));
}

// The row is narrowed to one byte, so a row of -1 would reach the caller as 255.
uchar DeviceController::getTimeZone()
{
    return static_cast<uchar>(TimeZones::rowForText(AttachedSegments::readText(Layout::TimeZone)));
}

// Turns the stored code back into the option index, the form in which setScreenOffTime() takes its
// argument.
uchar DeviceController::getScreenOffTime()
{
    return ScreenSleep::optionIndexForCode(AttachedSegments::readByte(Layout::ScreenOffTime));
}

uchar DeviceController::getUsbMode()
{
    // Character to number: '2' is 50, less 48 gives 2. A NUL byte gives -48, which wraps to 208 in
    // the uchar and so matches no digit.
    return static_cast<uchar>(fieldByte(Layout::UsbMode) - '0');
}

// The same test that setRecordAction() uses to decide whether a recording is running; keep the two
// alike.
bool DeviceController::getRecordStatus()
{
    return fieldIs(Layout::RecordStatus, '1');
}

// The field holds 4 characters, so a longer interval passed to setRecordAction() comes back cut
// and need not equal the text that was asked for.
QString DeviceController::getRecordSampleInterval()
{
    return AttachedSegments::readString(Layout::RecordSampleInterval);
}

int DeviceController::getRecordFileType()
{
    // Same conversion as in getUsbMode(), but the result stays an int: a NUL byte shows as -48 and
    // does not wrap.
    return int(fieldByte(Layout::RecordFileType)) - '0';
}

int DeviceController::getRecordFileInterval()
{
    return RadioSettings::rowForText(RadioSettings::FileInterval,
                                     AttachedSegments::readText(Layout::RecordFileInterval));
}

QString DeviceController::getDiffType()
{
    return AttachedSegments::readString(Layout::DiffType);
}

// Narrower than the test in setBaseAction(), which takes both '1' and '2' as active: with '1'
// stored this answers false although the base action already counts as active.
bool DeviceController::getBaseStatus()
{
    return fieldIs(Layout::BaseStatus, '2');
}

// ---- Time, solution and satellites

QString DeviceController::getTimeString()
{
    // Hour, minute and second are three separate reads, so an update that falls between them can
    // mix two moments in one text.
    return QString::fromUtf8(PositionText::clock(AttachedSegments::readInt32(Layout::TimeHour),
                                                 AttachedSegments::readInt32(Layout::TimeMinute),
                                                 AttachedSegments::readFloat64(Layout::TimeSecond)));
}

// The type depends on two fields together, the solution status number and the fix flag byte, so
// neither alone tells what the page will show.
DeviceController::SolutionType DeviceController::getSolType()
{
    return static_cast<SolutionType>(StatusCodes::solutionTypeFor(
            AttachedSegments::readInt32(Layout::SolutionStatus), fieldByte(Layout::SolFixFlag)));
}

int DeviceController::getSVNum()
{
    return AttachedSegments::readInt32(Layout::SvCount);
}

int DeviceController::getSolSVNum()
{
    return AttachedSegments::readInt32(Layout::SolutionSvCount);
}

// Counts the used satellites per system. StatusCodes walks the table and calls the lambda for an
// entry's data; the lambda reads the segment, and the counting stays in the rule.
DeviceController::stSVSol DeviceController::getAllSolSV()
{
    // The system name of the entry being looked at; the walk is done with it before the next.
    char system[Layout::SatSystem.width];
    const auto counts = StatusCodes::countUsedSatellites(Layout::SatelliteEntryCount, [&system](int i) {
        StatusCodes::SatelliteEntry e;
        // The valid field is read first, and an entry with 0 there skips the other two reads,
        // which keeps the walk over a mostly empty table short.
        e.valid = AttachedSegments::readInt32(Layout::satelliteField(Layout::SatEntryValid, i));
        if (e.valid != 0) {
            const int length = AttachedSegments::copyText(Layout::satelliteField(Layout::SatSystem, i), system, sizeof system);
            // The view points into the shared buffer, which the next entry overwrites, so it must
            // not be kept beyond the current one. The length is passed along because a name may
            // fill the buffer without a terminator.
            e.system = std::string_view(system, static_cast<std::size_t>(length));
            e.used = AttachedSegments::readByte(Layout::satelliteField(Layout::SatUsed, i));
        }
        return e;
    });
    stSVSol sol;
    // The positions in counts are fixed by StatusCodes; a system added or moved there has to be
    // matched here, or numbers appear under the wrong name.
    sol.gpsNum = counts[0];
    sol.gloNum = counts[1];
    sol.bdsNum = counts[2];
    sol.galNum = counts[3];
    sol.qzssNum = counts[4];
    sol.sbasNum = counts[5];
    sol.irnssNum = counts[6];
    return sol;
}

// ---- Recording, differential data, Bluetooth, Wi-Fi, cellular and radio status

uchar DeviceController::getDataRecordStatus()
{
    // The uchar getters of this group return the byte as stored, so a '1' arrives as 49 and has to
    // be compared with a character.
    return fieldByte(Layout::DataRecordStatus);
}

uchar DeviceController::getUSBDiskStatus()
{
    return fieldByte(Layout::UsbDiskStatus);
}

uchar DeviceController::getDifferDataStatus()
{
    return fieldByte(Layout::DifferDataStatus);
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

// Compares with the character '2' because getWifiConnectStatus() hands back the raw byte; any
// other status, in-between ones included, counts as not connected.
bool DeviceController::isWifiConnected()
{
    return getWifiConnectStatus() == '2';
}

QString DeviceController::getWifiSSID()
{
    return AttachedSegments::readString(Layout::WifiSSID);
}

QString DeviceController::getWifiIP()
{
    return AttachedSegments::readString(Layout::WifiIP);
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

// ---- Temperatures and Ethernet

float DeviceController::getMainTemperatrue()
{
    return AttachedSegments::readFloat32(Layout::MainTemperature);
}

float DeviceController::getOEMTemperatrue()
{
    return AttachedSegments::readFloat32(Layout::OemTemperature);
}

QString DeviceController::getEthIP()
{
    return AttachedSegments::readString(Layout::EthIP);
}

QString DeviceController::getEthGateway()
{
    return AttachedSegments::readString(Layout::EthGateway);
}

QString DeviceController::getEthMask()
{
    return AttachedSegments::readString(Layout::EthMask);
}

QString DeviceController::getEthHttpPort()
{
    return AttachedSegments::readString(Layout::EthHttpPort);
}

QString DeviceController::getEthFtpPort()
{
    return AttachedSegments::readString(Layout::EthFtpPort);
}

// The test is turned round compared with the other flags: '0' alone means off, so a '2', for
// instance, counts as on here, where a test for '1' would say off.
bool DeviceController::getDHCPstatus()
{
    return !fieldIs(Layout::EthDhcp, '0');
}

// ---- Version, position texts and safety flags

QString DeviceController::getGuiVer()
{
    // The preprocessor fills in date and time when this source file is compiled, so a build that
    // recompiles only other files keeps the old version text.
    return PositionText::guiVersion(__DATE__, __TIME__);
}

QString DeviceController::getLatString()
{
    return QString::fromUtf8(PositionText::dms(AttachedSegments::readFloat64(Layout::Latitude)));
}

QString DeviceController::getLonString()
{
    return QString::fromUtf8(PositionText::dms(AttachedSegments::readFloat64(Layout::Longitude)));
}

QString DeviceController::getHeightString()
{
    return QString::fromUtf8(PositionText::height(AttachedSegments::readFloat64(Layout::Height)));
}

QString DeviceController::getPDOPString()
{
    return QString::fromUtf8(PositionText::pdop(AttachedSegments::readFloat32(Layout::PDOP)));
}

// Reads the latitude again instead of sharing the value with getLatString(), so flag and text can
// come from different updates near the equator.
bool DeviceController::getLatFlag()
{
    return PositionText::hemisphereFlag(AttachedSegments::readFloat64(Layout::Latitude));
}

bool DeviceController::getLonFlag()
{
    return PositionText::hemisphereFlag(AttachedSegments::readFloat64(Layout::Longitude));
}

bool DeviceController::getSingleBDS()
{
    // Asked once a second by the home screen: only the first characters matter, read in place.
    char serial[StatusCodes::SingleBdsPrefixLength];
    // The buffer size limits the copy, so a longer serial number is cut to the prefix; a shorter
    // one gives a smaller length, and the view then covers just the bytes that were copied.
    const int length = AttachedSegments::copyText(Layout::DeviceSN, serial, sizeof serial);
    return StatusCodes::isSingleBds(std::string_view(serial, static_cast<std::size_t>(length)));
}

bool DeviceController::getSafeFlag()
{
    return fieldIs(Layout::SafeFlag, '1');
}

// ---- Self-check

uchar DeviceController::getOEMSelfCheckStatus()
{
    // This code goes through a folding rule first, while the self-check getters below return their
    // bytes unchanged.
    return SelfCheck::foldOemCode(AttachedSegments::readByte(Layout::OemSelfCheck));
}

uchar DeviceController::getRadioSelfCheckStatus()
{
    return AttachedSegments::readByte(Layout::RadioSelfCheck);
}

uchar DeviceController::getBTSelfCheckStatus()
{
    return AttachedSegments::readByte(Layout::BtSelfCheck);
}

uchar DeviceController::getWifiSelfCheckStatus()
{
    return AttachedSegments::readByte(Layout::WifiSelfCheck);
}

uchar DeviceController::getGPRSSelfCheckStatus()
{
    return AttachedSegments::readByte(Layout::GprsSelfCheck);
}

uchar DeviceController::getSensorSelfCheckStatus()
{
    return AttachedSegments::readByte(Layout::SensorSelfCheck);
}

uchar DeviceController::getEEPROMSelfCheckStatus()
{
    return AttachedSegments::readByte(Layout::EepromSelfCheck);
}
