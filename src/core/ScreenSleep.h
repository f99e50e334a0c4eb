#pragma once

#include <QtGlobal>

namespace ScreenSleep {

// Display sleep time for the stored ScreenOffTime character: '0' 30 s, '1' 120 s, any other
// character 0 (never sleep).
constexpr quint32 secondsForCode(quint8 code)
{
    return code == '0' ? 30u : code == '1' ? 120u : 0u;
}

// The stored character as the option index of the settings page: 0 (30 s), 1 (120 s), 2 (never).
constexpr quint8 optionIndexForCode(quint8 code)
{
    return code == '0' ? 0 : code == '1' ? 1 : 2;
}

// The character stored for an option index: '0' + index, in 8 bits (an index outside 0..2 stores
// a character that means "never").
constexpr quint8 codeForOptionIndex(int index)
{
    return static_cast<quint8>(static_cast<unsigned>('0') + static_cast<unsigned>(index));
}

// One second of the sleep rule while nothing is pressed.
struct Tick
{
    quint32 counter;    // sleepCounter after the tick
    bool switchOff;     // the display is due to go dark: call screenOff() now
};

constexpr Tick tick(quint32 offSeconds, bool screenOn, quint32 counter)
{
    if (offSeconds == 0 || !screenOn)
        return { counter, false };
    const quint32 next = counter + 1;
    return { next, next > offSeconds };
}

} // namespace ScreenSleep
