#pragma once

// Status codes of the receiver as pure functions and tables: the positioning engine's solution
// status codes, the satellite table count per constellation, and the single-BDS model test.

#include <array>
#include <cstdint>
#include <cstddef>
#include <string_view>

namespace StatusCodes {

// ---- Solution status codes of the positioning engine

// A range of engine codes and the SolutionType character it shows as. A row with
// fixFlagDecides shows as float when the receiver's SolFixFlag is '0' and as fixed otherwise.
struct SolutionRow
{
    std::int32_t first;
    std::int32_t last;
    char type;
    bool fixFlagDecides;
};

constexpr char SolutionNone = '0';
constexpr char SolutionSingle = '1';
constexpr char SolutionDif = '2';
constexpr char SolutionFix = '4';
constexpr char SolutionFloat = '5';
constexpr char SolutionBase = '7';
constexpr char SolutionPpp = '8';
constexpr char SolutionPppConverging = '9';

// Every code outside these ranges (negative codes included) shows as SolutionNone.
inline constexpr SolutionRow SolutionRows[] = {
    { 10, 12, SolutionSingle,        false },
    { 20, 22, SolutionDif,           false },
    { 30, 30, SolutionPpp,           false },
    { 31, 31, SolutionPppConverging, false },
    { 40, 40, SolutionFix,           false },
    { 42, 42, SolutionFloat,         true },
    { 43, 46, SolutionFix,           false },
    { 47, 47, SolutionFloat,         true },
    { 50, 55, SolutionFloat,         false },
    { 60, 62, SolutionDif,           false },
    { 63, 64, SolutionFloat,         false },
    { 70, 70, SolutionBase,          false },
};

// The code of no solution (outside every range above).
constexpr std::int32_t NoSolutionCode = 0;

// The code a source that knows only the kind of its solution (an NMEA receiver) publishes for it:
// the first code of the first row that shows as `type` by itself, not by the fix flag;
// NoSolutionCode for a type no such row shows.
constexpr std::int32_t codeFor(char type)
{
    for (const SolutionRow &r : SolutionRows) {
        if (r.type == type && !r.fixFlagDecides)
            return r.first;
    }
    return NoSolutionCode;
}

// The SolutionType character for an engine code; solFixFlag is the stored SolFixFlag byte.
char solutionTypeFor(std::int32_t status, std::uint8_t solFixFlag);

// ---- Satellites used in the solution

// The constellations counted, in the order of the counts; the name must match exactly
// (case-sensitive, whole text). The SBAS and IRNSS counts that follow them are never raised.
inline constexpr const char *CountedSystems[] = { "GPS", "GLONASS", "BDS", "GALILEO", "QZSS" };
constexpr int CountSlots = 7;      // gps, glo, bds, gal, qzss, sbas, irnss

// Index into the counts of a constellation name, or -1 for a name that is not counted.
int constellationIndex(std::string_view system);

// One entry of the satellite table as the walk sees it. `system` refers to bytes the caller owns
// for as long as the walk looks at the entry (until the next entry is asked for).
struct SatelliteEntry
{
    std::int32_t valid = 0;     // 0 ends the table
    std::string_view system;
    std::uint8_t used = 0;      // 1: used in the solution
};

// Walks entries 0 .. entryCount-1, stopping before the first entry whose valid word is 0, and
// counts the used entries (used == 1 exactly) of each counted constellation. Each count is one
// unsigned byte and wraps at 256. `entry(i)` returns a SatelliteEntry and is asked for no index
// at or beyond the stop. The walk itself allocates nothing: it runs on every satellite check of
// every status model.
template <typename EntryAt>
std::array<std::uint8_t, CountSlots> countUsedSatellites(int entryCount, EntryAt &&entry)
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

// ---- Serial number

// Single-BDS models carry "56" as the 8th and 9th characters of their serial number; a serial
// number shorter than 9 characters is not one.
bool isSingleBds(std::string_view serialNumber);
// How much of the serial number isSingleBds() looks at.
constexpr int SingleBdsPrefixLength = 9;

} // namespace StatusCodes
