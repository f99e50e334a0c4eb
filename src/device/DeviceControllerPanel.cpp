#include "device/DeviceController.h"

#include "core/Accelerometer.h"
#include "core/Buzzer.h"
#include "core/PanelDevices.h"
#include "core/ScreenSleep.h"
#include "drivers/qma6100.h"
#include "hw/DeviceIo.h"

#include <cstdio>

// The front panel's own hardware: the display (on, off, scan direction, sleep), the accelerometer
// that sets the direction, the buzzer, and the key property the pages read. The rules are in
// core/ (Accelerometer, Buzzer, PanelDevices, ScreenSleep); the devices are reached only through
// hw/DeviceIo, so that tests can record every request.

namespace {

// Handle of the display library that screenInit()/screenDeInit() bind to. The panel drives the
// display through the LCD device instead, so the handle is never acquired.
void *l_DisplayLibHandle = nullptr;

} // namespace

// ---- Display panel and orientation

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

// ---- Buzzer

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
