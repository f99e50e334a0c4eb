#pragma once

#include "support_fakedevices.h"

#include <QStringList>

namespace HwTest {

// The I2C traffic of the recorded requests as register operations, for comparing whole sequences:
// "36<-b6" (a register write), "read 01 x6" (pointer write and read), "wait 5" (ms),
// "ioctl 0x702 4" (bus setup), "fail ..." for a failed step. The chip selection before every
// transfer is left out; selectsAlways() checks it separately.
QStringList busScript(const FakeDevices &devices);

// True when every write and read on the bus came right after the selection of `address`.
bool selectsAlways(const FakeDevices &devices, unsigned long address);

} // namespace HwTest
