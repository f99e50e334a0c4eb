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
    if (state.pressTime == 0 || !autoRepeat) {
        state.pressTime = now;
        state.duration = 0;
        return true;
    }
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

} // namespace PanelKeys
