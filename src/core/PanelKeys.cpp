/*
 * Looks up panel keys and decides which presses are dispatched. One state measures how long a key
 * is held, the other swallows what remains of a press that closed a page. No clock is read here,
 * so presses and releases must be passed with times from the same millisecond clock.
 */
#include "core/PanelKeys.h"

namespace PanelKeys {

const KeyMapping *find(int qtKey, bool desktopKeys)
{
    for (const KeyMapping &k : BoardKeys) {
        if (k.qtKey == qtKey)
            return &k;
    }
    if (desktopKeys) {
        for (const KeyMapping &k : DesktopKeys) {
            if (k.qtKey == qtKey)
                return &k;
        }
    }
    return nullptr;
}

bool onPress(HoldState &state, qint64 now, bool autoRepeat)
{
    // A repeat with no tracked press counts as a fresh one.
    if (state.pressTime == 0 || !autoRepeat) {
        state.pressTime = now;
        state.duration = 0;
        return true;
    }
    // Whole seconds only: repeats at 400 and 900 ms give 0 and are dropped, one at 1030 ms gives 1
    // and is dispatched.
    const qint64 held = (now - state.pressTime) / 1000;
    if (held == state.duration)
        return false;
    state.duration = held;
    return true;
}

void onRelease(HoldState &state, bool autoRepeat)
{
    if (state.pressTime != 0 && !autoRepeat) {
        state.pressTime = 0;
        state.duration = 0;
    }
}

void spend(SpentKey &state, int qtKey, qint64 now)
{
    state.qtKey = qtKey;
    state.since = now;
    state.held = true;
}

bool swallowed(SpentKey &state, int qtKey, qint64 now, bool autoRepeat)
{
    if (state.qtKey == 0)
        return false;
    if (qtKey == state.qtKey) {
        if (autoRepeat && state.held)
            return true;
        // A clock set back (the board takes its time from the receiver) ends the guard.
        const qint64 elapsed = now - state.since;
        if (!autoRepeat && elapsed >= 0 && elapsed < SpentKeyGuardMs) {
            // Still part of the press that closed the page: so are its repeats.
            state.held = true;
            return true;
        }
    }
    state = SpentKey();
    return false;
}

void onRelease(SpentKey &state, int qtKey, qint64 now, bool autoRepeat)
{
    // Auto-repeat sends releases too; only the real one restarts the guard time.
    if (state.qtKey == qtKey && state.qtKey != 0 && !autoRepeat && state.held) {
        state.held = false;
        state.since = now;
    }
}

} // namespace PanelKeys
