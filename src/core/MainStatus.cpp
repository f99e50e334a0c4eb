/*
 * Maps raw status codes and flags to the status values shown, and works out which groups are due
 * on a tick. Most codes are ASCII digits, so they are compared with '1' and not 1. The results
 * depend on the arguments alone; only dataArrow() also changes one, the caller's blinkCount, which
 * must persist between calls for the arrow to blink.
 */
#include "core/MainStatus.h"

#include <algorithm>

namespace MainStatus {

unsigned groupsForTick(int tick)
{
    unsigned groups = 0;
    for (const ScheduleRow &row : Schedule) {
        // A divisor must not be 0. Tick 0 selects every row; a divisor of 5 matches again at 5 and
        // 10.
        if (tick % row.divisor == 0)
            groups |= row.group;
    }
    return groups;
}

M::BTStatus btStatus(bool enabled, bool connected)
{
    if (!enabled)
        return M::BT_OFF;
    return connected ? M::BT_CONNECTED : M::BT_UNCONNECTED;
}

M::WIFIStatus wifiStatus(bool enabled, int mode, bool connected)
{
    if (!enabled)
        return M::WF_OFF;
    // In mode 0 the connected argument is ignored.
    if (mode == 0)
        return M::WF_COONECTED;
    return connected ? M::WF_COONECTED : M::WF_UNCONNECTED;
}

M::GPRSStatus gprsStatus(bool enabled, quint8 status, quint8 level)
{
    if (!enabled)
        return M::GPRS_DISABLED;
    if (status != '2' || level < '1' || level > '5')
        return M::GPRS_SIG_NO;
    // Needs the five signal values to be consecutive: level '3' gives GPRS_SIG_1 + 2.
    return static_cast<M::GPRSStatus>(M::GPRS_SIG_1 + (level - '1'));
}

M::ArchiveStatus archiveStatus(bool recording, quint8 dataRecord, int tick)
{
    if (!recording || dataRecord != '1')
        return M::ACV_OFF;
    // Ticks 0 to 3 of each eight give ACV_ON2, ticks 4 to 7 ACV_ON1.
    return tick % 8 < 4 ? M::ACV_ON2 : M::ACV_ON1;
}

std::optional<M::WorkModeStatus> workModeStatus(quint8 workMode)
{
    switch (workMode) {
    case '0':
        return M::WM_STATIC;
    case '1':
        return M::WM_ROVER;
    case '2':
        return M::WM_BASE;
    default:
        return std::nullopt;
    }
}

std::optional<M::DataLinkStatus> dataLinkStatus(quint8 dataLink)
{
    for (const DataLinkRow &row : DataLinks) {
        if (row.code == dataLink)
            return row.status;
    }
    return std::nullopt;
}

M::SolutionTypeStatus solutionStatus(quint8 solutionType)
{
    for (const SolutionRow &row : Solutions) {
        if (row.code == solutionType)
            return row.status;
    }
    return M::ST_INVALID;
}

M::USBDiskStatus usbDiskStatus(quint8 usbDisk)
{
    return usbDisk == '1' ? M::UDISK_ON : M::UDISK_OFF;
}

QString dataLinkDesc(const QString &protocol, qint64 channel)
{
    // The sign goes before the zero fill, so a negative channel still shows three digits.
    const QString digits = QStringLiteral("%1").arg(channel < 0 ? -channel : channel, 3, 10, QLatin1Char('0'));
    // Channel -7 ends as "/-007"; 1234 keeps all four digits, as three is only the minimum width.
    return protocol + QLatin1Char('/') + (channel < 0 ? QStringLiteral("-") : QString()) + digits;
}

ArrowResult dataArrow(const ArrowInput &in, int &blinkCount)
{
    if (in.workMode == '0')
        return { M::DTS_OFF, false };
    const M::DataTransStatus direction = in.workMode == '1' ? M::DTS_DOWN : M::DTS_UP;
    const bool network = isNetworkLink(in.dataLink);

    if (in.differData == '1') {
        // A base on a network link with its NTRIP server down sends nothing: no arrow, and the
        // flag stays for when the link comes up.
        if (network && in.workMode == '2' && in.ntripServer != '4')
            return { M::DTS_OFF, false };
        // Counting from 0, two calls show the arrow; the third hides it, returns true and restarts
        // the count.
        ++blinkCount;
        if (blinkCount <= 2)
            return { direction, false };
        blinkCount = 0;
        return { M::DTS_OFF, true };
    }
    if (in.differData == '2') {
        if (!network)
            return { M::DTS_OFF, false };
        ++blinkCount;
        // From 0 the calls alternate up, down. The '1' case shares this counter and may leave it
        // at 2, hence the > comparison.
        if (blinkCount > 1) {
            blinkCount = 0;
            return { M::DTS_DOWN, false };
        }
        return { M::DTS_UP, false };
    }
    return { M::DTS_OFF, false };
}

std::optional<int> inUseUpdate(int current, int tracked, int sum)
{
    if (sum == current)
        return std::nullopt;
    // With tracked 4 and sum 6 the result is 4. The test above compares current with sum, so the
    // result may equal current.
    return std::min(tracked, sum);
}

} // namespace MainStatus
