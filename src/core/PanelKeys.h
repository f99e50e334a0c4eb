#pragma once

// The front-panel key table and the hold-time bookkeeping of the key path, as plain data and
// pure functions (Application is the thin shell that feeds them Qt key events).

#include "device/DeviceController.h"

#include <QtGlobal>

namespace PanelKeys {

constexpr int NoKey = -1;

struct KeyMapping
{
    int qtKey;
    int whenUpright;    // enKeyStatus dispatched while orientationFlag is not 0; NoKey: intercept only
    int whenInverted;   // enKeyStatus dispatched while orientationFlag is 0 (arrows swapped)
    bool power;         // the power key: shutdownConfirm() is emitted before the dispatch
};

// The keys the board's evdev keyboard produces. Every other key takes Qt's normal path.
inline constexpr KeyMapping BoardKeys[] = {
    { Qt::Key_Escape,   DeviceController::KEY_PRESS_ESC,   DeviceController::KEY_PRESS_ESC,   false },
    { Qt::Key_Enter,    DeviceController::KEY_PRESS_ENTER, DeviceController::KEY_PRESS_ENTER, false },
    { Qt::Key_Home,     NoKey,                             NoKey,                             false },
    { Qt::Key_Left,     DeviceController::KEY_PRESS_LEFT,  DeviceController::KEY_PRESS_RIGHT, false },
    { Qt::Key_Up,       DeviceController::KEY_PRESS_UP,    DeviceController::KEY_PRESS_DOWN,  false },
    { Qt::Key_Right,    DeviceController::KEY_PRESS_RIGHT, DeviceController::KEY_PRESS_LEFT,  false },
    { Qt::Key_Down,     DeviceController::KEY_PRESS_DOWN,  DeviceController::KEY_PRESS_UP,    false },
    { Qt::Key_PowerOff, DeviceController::KEY_PRESS_POWER, DeviceController::KEY_PRESS_POWER, true },
};

// A desktop keyboard has no power key and its main Enter key is Return: on a desktop build Return
// acts as Enter and P as the power key. The board build never uses these.
inline constexpr KeyMapping DesktopKeys[] = {
    { Qt::Key_Return,   DeviceController::KEY_PRESS_ENTER, DeviceController::KEY_PRESS_ENTER, false },
    { Qt::Key_P,        DeviceController::KEY_PRESS_POWER, DeviceController::KEY_PRESS_POWER, true },
};

#ifdef CORVANE_BOARD
constexpr bool UseDesktopKeys = false;
#else
constexpr bool UseDesktopKeys = true;
#endif

// The mapping of qtKey, or nullptr when the key is not intercepted.
const KeyMapping *find(int qtKey, bool desktopKeys = UseDesktopKeys);

// The enKeyStatus to dispatch for a mapping at the given orientation, or NoKey.
constexpr int dispatched(const KeyMapping &mapping, quint8 orientationFlag)
{
    return orientationFlag != 0 ? mapping.whenUpright : mapping.whenInverted;
}

// Hold-time bookkeeping: a key is dispatched when pressed and, while the keyboard auto-repeats
// it, once more each time the held time passes another whole second.
struct HoldState
{
    qint64 pressTime = 0;   // ms since the epoch of the tracked press; 0 when none
    qint64 duration = 0;    // whole seconds held at the last dispatch
};

// A press (or auto-repeated press) at `now`; returns true when the key is to be dispatched.
bool onPress(HoldState &state, qint64 now, bool autoRepeat);
// A release; never dispatches.
void onRelease(HoldState &state, bool autoRepeat);

// The key that closed a page (a dialog answered, a page left): what the operator meant with it is
// done, so it reaches no other page. Its auto-repeats go nowhere until it is released, and a press
// of the same key less than SpentKeyGuardMs after the close or the release goes nowhere either: a
// double press or the bounce of a worn key, quicker than anyone can see the page that came to the
// front and decide to act on it. Any other key ends this at once, and so does a press after the
// guard.
constexpr qint64 SpentKeyGuardMs = 250;

struct SpentKey
{
    int qtKey = 0;          // the Qt key that closed a page; 0 for none
    qint64 since = 0;       // ms since the epoch of the close, or of the key's release after it
    bool held = false;      // not released since the press that closed the page (or a swallowed one)
};

// The press of qtKey being dispatched at `now` closed a page.
void spend(SpentKey &state, int qtKey, qint64 now);
// A press (or auto-repeated press) of qtKey at `now` that would be dispatched; returns true when
// it is swallowed instead.
bool swallowed(SpentKey &state, int qtKey, qint64 now, bool autoRepeat);
// A release of qtKey at `now`.
void onRelease(SpentKey &state, int qtKey, qint64 now, bool autoRepeat);

} // namespace PanelKeys
