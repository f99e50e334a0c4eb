#pragma once

// Hold-time actions of the front-panel keys: a fixed table that maps a key code and a hold
// duration to an action code, and the two flag bytes each action code writes.

#include "core/SegmentLayout.h"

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

// An action writes its event or request byte, then the summary byte of the same segment, so that
// the main service finds the first in place when it sees the second.
struct ActionWrites
{
    std::int32_t action;
    const Layout::Field *first;
    char firstValue;
    const Layout::Field *second;
    char secondValue;
};

inline constexpr ActionWrites ActionTable[] = {
    { EventKey32,          &Layout::KeyEvent32,         '3', &Layout::KeyEventPending, '1' },
    { EventPowerOff,       &Layout::PowerOffEvent,      '1', &Layout::KeyEventPending, '1' },
    { EventKey34,          &Layout::KeyEvent34,         '1', &Layout::KeyEventPending, '1' },
    { EventKey39,          &Layout::KeyEvent39,         '1', &Layout::KeyEventPending, '1' },
    { EventKey37,          &Layout::KeyEvent37,         '1', &Layout::KeyEventPending, '1' },
    { EventKey33,          &Layout::KeyEvent33,         '1', &Layout::KeyEventPending, '1' },
    { RequestPowerOff,     &Layout::ActionPowerOff,     '1', &Layout::ActionSummary,   '1' },
    { RequestSelfCheck,    &Layout::ActionSelfCheck,    '1', &Layout::ActionSummary,   '1' },
    { RequestFactoryReset, &Layout::ActionFactoryReset, '1', &Layout::ActionSummary,   '1' },
};

// The writes of an action code, or nullptr for a code no action is defined for.
constexpr const ActionWrites *writesFor(std::int32_t action)
{
    for (const ActionWrites &writes : ActionTable) {
        if (writes.action == action)
            return &writes;
    }
    return nullptr;
}

} // namespace KeyActions
