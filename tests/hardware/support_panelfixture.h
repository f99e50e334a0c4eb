#pragma once

#include "support_fakedevices.h"

#include "device/DeviceController.h"

#include <QStringList>

#include <memory>

namespace HwTest {

// A device controller built over fake devices: the LCD and key devices present, the accelerometer
// (presence device, bus and chip) only when asked for. Construction output is swallowed and the
// request record starts empty, so a test sees only what it causes.
class PanelFixture
{
public:
    explicit PanelFixture(bool withAccelerometer = false);
    ~PanelFixture();

    FakeDevices devices;
    FakeAccelerometer chip;
    std::unique_ptr<DeviceController> device;

    QStringList lcd() const;    // requests on the LCD device
    QStringList key() const;    // requests on the key device
};

// Puts the accelerometer driver back to its state before qma6100_init().
void resetDriver();

} // namespace HwTest
