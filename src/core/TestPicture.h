#pragma once

// The camera test picture: one raw 1280 x 720 NV12 frame whose brightness alternates from one
// frame-clock tick to the next.

#include <cstdint>
#include <vector>

namespace TestPicture {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int BytesPerLine = 1280;
constexpr int FrameBytes = Width * Height * 3 / 2;     // NV12: full-size luma, half-size chroma

// Tick `count` of the frame clock (1, 2, 3, ...): an odd count halves every byte (rounding down),
// an even count doubles it modulo 256, so a byte with its lowest bit set comes back one lower.
void applyTick(std::vector<std::uint8_t> &bytes, int count);

} // namespace TestPicture
