#pragma once

// The flag bytes of the power, maintenance and watchdog requests, in the order they are written.
// The last byte of each request is the summary byte of its segment, so the main service finds the
// request in place when it sees the summary.

#include "core/SegmentLayout.h"

#include <cstddef>

namespace PowerRequests {

struct FlagWrite
{
    const Layout::Field *flag;
    char value;
};

struct Request
{
    const char *name;
    const FlagWrite *writes;
    std::size_t count;
};

inline constexpr FlagWrite PowerOffWrites[] = {
    { &Layout::PowerOffEvent, '1' },
    { &Layout::KeyEventPending, '1' },
    { &Layout::ActionPowerOff, '1' },
    { &Layout::ActionSummary, '1' },
};
inline constexpr FlagWrite RebootWrites[] = {
    { &Layout::ActionReboot, '1' },
    { &Layout::ActionSummary, '1' },
};
inline constexpr FlagWrite FactoryResetWrites[] = {
    { &Layout::ActionFactoryReset, '1' },
    { &Layout::ActionSummary, '1' },
};
// Reset kind 1 (cold reset) and every other kind (hot reset).
inline constexpr FlagWrite OemColdResetWrites[] = {
    { &Layout::ActionOemReset1, '1' },
    { &Layout::ActionSummary, '1' },
};
inline constexpr FlagWrite OemHotResetWrites[] = {
    { &Layout::ActionOemReset2, '1' },
    { &Layout::ActionSummary, '1' },
};
// The feed byte first, then the event byte that announces it.
inline constexpr FlagWrite WatchdogWrites[] = {
    { &Layout::WatchdogFeed, '1' },
    { &Layout::WatchdogEvent, '1' },
};

template <std::size_t N>
constexpr Request request(const char *name, const FlagWrite (&writes)[N])
{
    return { name, writes, N };
}

inline constexpr Request PowerOff = request("systemPowerOff", PowerOffWrites);
inline constexpr Request Reboot = request("systemReboot", RebootWrites);
inline constexpr Request FactoryReset = request("restoreFactorySettings", FactoryResetWrites);
inline constexpr Request OemColdReset = request("resetOEM(1)", OemColdResetWrites);
inline constexpr Request OemHotReset = request("resetOEM(other)", OemHotResetWrites);
inline constexpr Request Watchdog = request("feedWatchdog", WatchdogWrites);

constexpr const Request &oemReset(int resetFlag)
{
    return resetFlag == 1 ? OemColdReset : OemHotReset;
}

} // namespace PowerRequests
