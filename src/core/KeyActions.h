#pragma once

// Hold-time actions of the front-panel keys: a fixed table that maps a key code and a hold
// duration to an action code. The flag bytes each action code writes are its write plan
// (CommandPlans::keyAction).

#include <cstdint>

namespace KeyActions {

// Codes 0x100 to 0x106 post an event to the IPC segment, 0x201 to 0x206 request an action in the
// action-flag segment.
enum ActionCode : std::int32_t {
    NoAction = 0,
    EventKey32 = 0x100,         // 256
    EventPowerOff = 0x101,      // 257
    EventKey34 = 0x102,         // 258
    EventKey39 = 0x103,         // 259
    EventKey37 = 0x104,         // 260
    EventKey33 = 0x106,         // 262
    RequestPowerOff = 0x201,    // 513
    RequestSelfCheck = 0x204,   // 516
    RequestFactoryReset = 0x206,// 518
};

struct KeyAction
{
    char key;               // key code to match
    std::int64_t minimum;   // shortest matching hold (inclusive)
    std::int64_t maximum;   // hold from which the entry no longer matches (exclusive)
    std::int32_t action;
};

// Searched in order; the first match wins.
inline constexpr KeyAction g_KeyActionTable[] = {
    { 0, 0, 1, EventKey32 },
    { 1, 2, 3, EventPowerOff },
    { 0, 2, 5, RequestPowerOff },
    { 1, 9, 10, EventKey37 },
    { 0, 9, 14, RequestSelfCheck },
};

// The action code for a key held `duration`, or NoAction.
constexpr std::int32_t actionFor(char key, std::int64_t duration)
{
    for (const KeyAction &entry : g_KeyActionTable) {
        if (entry.key == key && entry.minimum <= duration && duration < entry.maximum)
            return entry.action;
    }
    return NoAction;
}

} // namespace KeyActions
