#pragma once

// The front panel's own character devices: their paths, the modes they are opened with and the
// ioctl requests the panel sends them. The numbers are the drivers' interface and must not change.

#include <fcntl.h>

namespace PanelDevices {

inline constexpr const char *LcdPath = "/dev/FB_SPI";
inline constexpr const char *KeyPath = "/dev/tarnix_key";
inline constexpr const char *AccPresencePath = "/dev/tarnix_acc";
inline constexpr const char *I2cBusPath = "/dev/i2c-2";

inline constexpr int LcdOpenFlags = O_RDWR | O_NONBLOCK;
inline constexpr int KeyOpenFlags = O_RDWR;
inline constexpr int AccPresenceOpenFlags = O_RDONLY | O_NONBLOCK;
inline constexpr int I2cBusOpenFlags = O_RDWR;

// LCD panel control: ioctl writes of a 4-byte argument, type 'I', all sent with argument 0.
inline constexpr unsigned long LcdDirectionUpright = 0x40044951;    // orientationFlag not 0
inline constexpr unsigned long LcdDirectionInverted = 0x40044952;   // orientationFlag 0
inline constexpr unsigned long LcdDisplayOn = 0x40044953;
inline constexpr unsigned long LcdDisplayOff = 0x40044954;
inline constexpr unsigned long LcdArgument = 0;

// Scan direction for the display orientation.
constexpr unsigned long lcdDirectionFor(unsigned char orientationFlag)
{
    return orientationFlag != 0 ? LcdDirectionUpright : LcdDirectionInverted;
}

} // namespace PanelDevices
