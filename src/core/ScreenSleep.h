#pragma once

#include <QtGlobal>

namespace ScreenSleep {

// Display sleep time for the stored ScreenOffTime character: '0' 30 s, '1' 120 s, any other
// character 0 (never sleep).
constexpr quint32 secondsForCode(quint8 code)
{
    return code == '0' ? 30u : code == '1' ? 120u : 0u;
}

} // namespace ScreenSleep
