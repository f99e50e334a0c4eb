#pragma once

// The buzzer requests of the key device and the bookkeeping of the single beep, as pure functions.
//
// buzzerState bit 0: the warning sound was requested; bit 4: a single beep is armed. Any request
// other than the warning and the arming returns the state to idle.

#include <cstdint>

namespace Buzzer {

// ioctl writes of a 4-byte argument, type 'k'.
inline constexpr int WarningRequest = 0x40046b81;
inline constexpr int ArmBeepRequest = 0x40046b83;
inline constexpr int BeepRequest = 0x40046b84;

inline constexpr std::uint32_t WarningBit = 0x01;
inline constexpr std::uint32_t BeepArmedBit = 0x10;

// The warning request carries the sound's argument 700; every other request carries 0.
inline constexpr unsigned long WarningArgument = 700;

constexpr unsigned long argumentFor(int request)
{
    return request == WarningRequest ? WarningArgument : 0;
}

constexpr std::uint32_t stateAfter(std::uint32_t state, int request)
{
    return request == WarningRequest   ? (state | WarningBit)
           : request == ArmBeepRequest ? (state | BeepArmedBit)
                                       : 0u;
}

// beepCounter counts the ticks since the beep was (last) armed: arming starts it again, so that a
// count left over from a beep that was disarmed early never shortens the next one.
constexpr std::int32_t counterAfter(std::int32_t counter, int request)
{
    return request == ArmBeepRequest ? 0 : counter;
}

// One tick of the single-beep countdown: the beep goes out on the third tick after arming.
struct BeepTick
{
    std::int32_t counter;   // beepCounter after the tick
    bool beep;              // send BeepRequest now (the caller then clears the counter)
};

inline constexpr std::int32_t BeepAfterTicks = 3;

constexpr BeepTick beepTick(std::uint32_t state, std::int32_t counter)
{
    if ((state & BeepArmedBit) == 0)
        return { counter, false };
    const std::int32_t next = counter + 1;
    if (next < BeepAfterTicks)
        return { next, false };
    return { 0, true };
}

} // namespace Buzzer
