/*
 * Registers the fake devices, resets the driver's globals and only then builds the controller,
 * whose output and requests are dropped before the test starts.
 */
#include "support_panelfixture.h"

#include "TestSupport.h"

#include "core/PanelDevices.h"
#include "drivers/qma6100.h"

namespace HwTest {

void resetDriver()
{
    fd = -1;
    g_qma6100 = {};
    qma6100_forget_failed_readings();
}

PanelFixture::PanelFixture(bool withAccelerometer)
{
    devices.addDevice(PanelDevices::LcdPath);
    devices.addDevice(PanelDevices::KeyPath);
    if (withAccelerometer) {
        devices.addDevice(PanelDevices::AccPresencePath);
        devices.addDevice(PanelDevices::I2cBusPath);
    }
    devices.attachChip(&chip);
    resetDriver();
    TestSupport::StdoutCapture quiet;
    device.reset(new DeviceController);
    quiet.take();
    devices.clear();
}

PanelFixture::~PanelFixture()
{
    // Destroyed by hand, ahead of the members, so the driver's globals are reset only once no
    // controller is left to use them.
    device.reset();
    resetDriver();
}

QStringList PanelFixture::lcd() const
{
    return devices.describeDevice(PanelDevices::LcdPath);
}

QStringList PanelFixture::key() const
{
    return devices.describeDevice(PanelDevices::KeyPath);
}

} // namespace HwTest
