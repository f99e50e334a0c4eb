#include "DeviceController.h"

#include "SharedSegments.h"
#include "Utilities.h"
#include "core/ScreenSleep.h"
#include "core/SelfCheck.h"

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

    Segments::attachAll();

    beepCounter = 0;
    sleepCounter = 0;
    screenOnFlag = true;

    screenOffSeconds = ScreenSleep::secondsForCode(Segments::readByte(Layout::ScreenOffTime));
}

DeviceController::~DeviceController()
{
    // The segments stay attached for the life of the process.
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
    m_keyPressIndex = key;
    if (key != KEY_PRESS_NONE)
        emit keyStatusChanged();
}

// ---- Status queries and texts

// ---- Settings commands

// ---- Option lists

// ---- Ethernet editing

// ---- Front-panel hardware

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
