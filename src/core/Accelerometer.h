#pragma once

// Pure pieces of the accelerometer: decoding a raw sample, the accepted chip ids, the range codes
// and the display orientation decided from the z axis.

#include <cstdint>

namespace Accelerometer {

// An axis is two bytes, low first, holding a 14-bit two's-complement count in the upper 14 bits
// of a signed 16-bit number: the count is that number shifted right by 2 with its sign.
constexpr int decodeAxis(std::uint8_t low, std::uint8_t high)
{
    const int word = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    // Floor division by 4 is the arithmetic shift, spelled so that it does not depend on how the
    // compiler shifts negative numbers.
    return word >= 0 ? word / 4 : -((-word + 3) / 4);
}

// x, y, z from the six data bytes read from register 0x01 on.
constexpr void decodeSample(const std::uint8_t bytes[6], int xyz[3])
{
    xyz[0] = decodeAxis(bytes[0], bytes[1]);
    xyz[1] = decodeAxis(bytes[2], bytes[3]);
    xyz[2] = decodeAxis(bytes[4], bytes[5]);
}

// The chips the driver configures: id 0xFA, or any id whose upper four bits are 0x9.
constexpr bool chipIdAccepted(std::uint8_t id)
{
    return id == 0xFA || (id & 0xF0) == 0x90;
}

// Measuring ranges: the code written to register 0x0F and the counts per g it gives.
struct Range
{
    int code;
    std::int32_t countsPerG;
};

inline constexpr Range Ranges[] = {
    { 2, 2048 },
    { 4, 1024 },
    { 8, 512 },
    { 0x0F, 256 },
};

// Any other code.
inline constexpr std::int32_t OtherRangeCountsPerG = 4096;

constexpr std::int32_t countsPerG(int rangeCode)
{
    for (const Range &range : Ranges) {
        if (range.code == rangeCode)
            return range.countsPerG;
    }
    return OtherRangeCountsPerG;
}

// Counts beyond which a z reading decides the orientation; in between the flag keeps its value.
inline constexpr int OrientationBand = 150;

// orientationFlag after a z reading: 0 (upside down) below -150, 1 (upright) above +150.
constexpr std::uint8_t orientationForZ(int z, std::uint8_t current)
{
    return z < -OrientationBand ? 0 : z > OrientationBand ? 1 : current;
}

} // namespace Accelerometer
