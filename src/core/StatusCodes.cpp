/*
 * Classifies raw receiver values by table or prefix, with a fallback when nothing matches.
 */
#include "core/StatusCodes.h"

#include <cstring>

namespace StatusCodes {

char solutionTypeFor(std::int32_t status, std::uint8_t solFixFlag)
{
    for (const SolutionRow &row : SolutionRows) {
        if (status < row.first || status > row.last)
            continue;
        // Only '0' means float; any other byte, even 0, counts as fixed.
        if (row.fixFlagDecides)
            return solFixFlag == '0' ? SolutionFloat : SolutionFix;
        return row.type;
    }
    return SolutionNone;
}

int constellationIndex(std::string_view system)
{
    int index = 0;
    for (const char *name : CountedSystems) {
        if (system == name)
            return index;
        ++index;
    }
    return -1;
}

bool isSingleBds(std::string_view serialNumber)
{
    // substr() throws if the text has fewer than 7 characters, so the length test comes first.
    return serialNumber.size() >= SingleBdsPrefixLength && serialNumber.substr(7, 2) == "56";
}

} // namespace StatusCodes
