#pragma once

// The rules of the main page status model as pure functions: which checks a tick runs, and how
// each group of device readings maps to the model's icon states. MainPageStatusCheck is the thin
// shell that reads the device controller, calls these and publishes the results.
//
// Codes are the characters the segments store ('0', '1', ...), passed as unsigned bytes.

#include "models/MainPageStatusCheck.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace MainStatus {

using M = MainPageStatusCheck;

// ---- Schedule

// tickCount runs from 0 to LastTick and then starts again at 0.
constexpr int LastTick = 1200000;

constexpr int nextTick(int tick)
{
    return tick <= LastTick - 1 ? tick + 1 : 0;
}

// The groups of checks, each run on the ticks whose count is a multiple of its divisor.
enum CheckGroup : unsigned {
    DataArrow = 1u << 0,        // every tick: the differential-data arrow
    RecordAndWorkMode = 1u << 1,// even ticks: recording, then work mode and data link
    Frequent = 1u << 2,         // multiples of 4: time, satellites, cellular, Wi-Fi, Bluetooth, solution
    PowerRequest = 1u << 3,     // multiples of 5: the main service's shutdown request
    Slow = 1u << 4,             // multiples of 12: battery, USB disk, temperatures, storage
};

struct ScheduleRow
{
    CheckGroup group;
    int divisor;
};

inline constexpr ScheduleRow Schedule[] = {
    { DataArrow, 1 },
    { RecordAndWorkMode, 2 },
    { Frequent, 4 },
    { PowerRequest, 5 },
    { Slow, 12 },
};

// The groups tick runs, in the order of Schedule (a bit set of CheckGroup).
unsigned groupsForTick(int tick);

// ---- Mappings

M::BTStatus btStatus(bool enabled, bool connected);

// mode is getWifiMode(): 0 access point (counts as connected), otherwise client.
M::WIFIStatus wifiStatus(bool enabled, int mode, bool connected);

// enabled, status (GprsStatus) and level (GprsSignalLevel).
M::GPRSStatus gprsStatus(bool enabled, quint8 status, quint8 level);

// recording: getRecordStatus(); dataRecord: getDataRecordStatus(); tick: tickCount of the check.
M::ArchiveStatus archiveStatus(bool recording, quint8 dataRecord, int tick);

// nullopt: a code outside the table, which leaves the property as it is.
std::optional<M::WorkModeStatus> workModeStatus(quint8 workMode);

struct DataLinkRow
{
    quint8 code;
    M::DataLinkStatus status;
};

// The data links the model shows; 'B', 'C' and every other code leave dtStatus as it is.
inline constexpr DataLinkRow DataLinks[] = {
    { '0', M::DT_NO },
    { '1', M::DT_RADIO },
    { '2', M::DT_MOBILE_NET },
    { '3', M::DT_PLUGIN },
    { '4', M::DT_TW_TRANSMIT },
    { '5', M::DT_BLUETOOTH },
    { '6', M::DT_WIFI },
    { '7', M::DT_CSD },
    { '8', M::DT_BEACON },
    { '9', M::DT_ETHERNET },
    { 'A', M::DT_RTX },
};

std::optional<M::DataLinkStatus> dataLinkStatus(quint8 dataLink);

struct SolutionRow
{
    quint8 code;
    M::SolutionTypeStatus status;
};

// Solution types; '0' and every other code show as ST_INVALID.
inline constexpr SolutionRow Solutions[] = {
    { '1', M::ST_SINGLE },
    { '2', M::ST_DIFF },
    { '4', M::ST_FIX },
    { '5', M::ST_FLOAT },
    { '7', M::ST_BASE },
    { '8', M::ST_PPP },
    { '9', M::ST_PPP_CONV },
};

M::SolutionTypeStatus solutionStatus(quint8 solutionType);

M::USBDiskStatus usbDiskStatus(quint8 usbDisk);

// The radio link's description: protocol, "/", channel in decimal with at least 3 digits
// (5 -> "005", 1234 -> "1234", -5 -> "-005").
QString dataLinkDesc(const QString &protocol, qint64 channel);

// The data links that carry corrections over a network: mobile network, dual, Wi-Fi.
constexpr bool isNetworkLink(quint8 dataLink)
{
    return dataLink == '2' || dataLink == '4' || dataLink == '6';
}

struct ArrowInput
{
    quint8 differData;  // DifferDataStatus: '1' data sent or received, '2' two-way traffic
    quint8 workMode;    // '0' static, '1' rover, '2' base
    quint8 dataLink;
    quint8 ntripServer; // NtripServerStatus: '4' the server link is up
};

struct ArrowResult
{
    M::DataTransStatus status;
    bool clearFlag;     // write '0' back to DifferDataStatus: the flag has been shown
};

// One step of the differential-data arrow; blinkCount is the model's dataBlinkCount.
ArrowResult dataArrow(const ArrowInput &in, int &blinkCount);

// The in-use count after a satellite check: nullopt leaves it alone. The change test uses the
// unlimited sum, the value written is limited to the tracked count, so while the sum exceeds
// the tracked count the property is written (and signals) on every check.
std::optional<int> inUseUpdate(int current, int tracked, int sum);

} // namespace MainStatus
