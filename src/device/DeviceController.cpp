// DeviceController is thin: the rules (code tables, text formats, editing arithmetic, the write
// plan of every command) live in small pure functions under core/, and the methods read the
// segments through the layout table, call those functions and carry their plans out. The methods
// are defined in files named for what they do: DeviceControllerQueries.cpp (reads of status and
// stored settings), DeviceControllerOptionLists.cpp (the setting pages' option lists),
// DeviceControllerCommands.cpp (the segment commands: settings, actions, requests, key actions),
// DeviceControllerEthernetEdit.cpp (address and port editing), DeviceControllerPanel.cpp (the
// panel's display, accelerometer, buzzer and key property); this file holds construction.
//
// Conventions every method follows:
//  - Fields are named through the layout table (Layout::WorkMode, ...) and reached through
//    AttachedSegments::, which bounds every access: an unattached segment reads as zeros and drops
//    writes, a text never reads or writes past its field.
//  - Nothing waits for the main service and nothing is cached: a query reads its segment afresh.
//  - Failures are reported with a short line on standard output ("\r\n" line ends) and the
//    operation carries on; nothing throws.

#include "device/DeviceController.h"

#include "core/Accelerometer.h"
#include "core/PanelDevices.h"
#include "core/ScreenSleep.h"
#include "device/AttachedSegments.h"
#include "drivers/qma6100.h"
#include "hw/DeviceIo.h"
#include "platform/Utilities.h"

#include <cstdio>

// Registered so that QML can read the enumerations (the live object is the context property
// `device`, owned by the Application). The line number is part of the helper's name: this stays
// on line 33 (DeviceController33); tst_registration fails when it moves.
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

    AttachedSegments::attachAll();

    beepCounter = 0;
    sleepCounter = 0;
    screenOnFlag = true;

    screenOffSeconds = ScreenSleep::secondsForCode(AttachedSegments::readByte(Layout::ScreenOffTime));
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
