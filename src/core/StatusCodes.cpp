#include "core/StatusCodes.h"

#include <cstring>

namespace StatusCodes {

char solutionTypeFor(std::int32_t status, std::uint8_t solFixFlag)
{
    for (const SolutionRow &row : SolutionRows) {
        if (status < row.first || status > row.last)
            continue;
        if (row.fixFlagDecides)
            return solFixFlag == '0' ? SolutionFloat : SolutionFix;
        return row.type;
    }
    return SolutionNone;
}

int constellationIndex(const QByteArray &system)
{
    int index = 0;
    for (const char *name : CountedSystems) {
        if (system == QByteArray(name))
            return index;
        ++index;
    }
    return -1;
}

std::array<std::uint8_t, CountSlots> countUsedSatellites(
        int entryCount, const std::function<SatelliteEntry(int index)> &entry)
{
    std::array<std::uint8_t, CountSlots> counts {};
    for (int i = 0; i < entryCount; ++i) {
        const SatelliteEntry e = entry(i);
        if (e.valid == 0)
            break;
        if (e.used != 1)
            continue;
        const int slot = constellationIndex(e.system);
        if (slot >= 0)
            counts[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(counts[static_cast<std::size_t>(slot)] + 1);
    }
    return counts;
}

bool isSingleBds(const QByteArray &serialNumber)
{
    return serialNumber.size() >= 9 && serialNumber.mid(7, 2) == "56";
}

} // namespace StatusCodes
