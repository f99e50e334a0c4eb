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

// Eight vertical colour bars (white, yellow, cyan, green, magenta, red, blue, black at 75 %
// intensity, BT.601 studio range) as one NV12 frame of FrameBytes bytes: the luma plane, then
// interleaved Cb/Cr at half resolution in both directions.
std::vector<std::uint8_t> colourBars();

// Tick `count` of the frame clock (1, 2, 3, ...): an odd count halves every byte (rounding down),
// an even count doubles it modulo 256, so a byte with its lowest bit set comes back one lower.
void applyTick(std::vector<std::uint8_t> &bytes, int count);

} // namespace TestPicture
