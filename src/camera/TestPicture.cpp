/*
 * Builds a colour-bar frame in memory and changes a frame's brightness tick by tick. The functions
 * share no state: applyTick() alters whatever bytes it is given, luma and chroma alike.
 */
#include "camera/TestPicture.h"

namespace TestPicture {

namespace {

struct Bar
{
    std::uint8_t y, cb, cr;
};

// 75 % colour bars in BT.601 studio range.
constexpr Bar Bars[] = {
    { 180, 128, 128 },  // white
    { 162, 44, 142 },   // yellow
    { 131, 156, 44 },   // cyan
    { 112, 72, 58 },    // green
    { 84, 184, 198 },   // magenta
    { 65, 100, 212 },   // red
    { 35, 212, 114 },   // blue
    { 16, 128, 128 },   // black
};

constexpr int BarCount = int(sizeof Bars / sizeof Bars[0]);

} // namespace

std::vector<std::uint8_t> colourBars()
{
    std::vector<std::uint8_t> frame(FrameBytes);
    // 1280 / 8 = 160 exactly, so x / barWidth ends at 1279 / 160 = 7, the last bar.
    const int barWidth = Width / BarCount;
    for (int row = 0; row < Height; ++row) {
        for (int x = 0; x < Width; ++x)
            frame[row * BytesPerLine + x] = Bars[x / barWidth].y;
    }
    std::uint8_t *chroma = frame.data() + BytesPerLine * Height;
    for (int row = 0; row < Height / 2; ++row) {
        for (int x = 0; x < Width / 2; ++x) {
            // One chroma pair covers two luma columns: x = 80 stands for column 160, the first
            // yellow one.
            const Bar &bar = Bars[(2 * x) / barWidth];
            chroma[row * BytesPerLine + 2 * x] = bar.cb;
            chroma[row * BytesPerLine + 2 * x + 1] = bar.cr;
        }
    }
    return frame;
}

void applyTick(std::vector<std::uint8_t> &bytes, int count)
{
    const bool odd = count % 2 != 0;
    // Doubling restores only a halved byte: 180 becomes 90, then 180, but doubled first it wraps
    // to 104.
    for (std::uint8_t &b : bytes)
        b = odd ? static_cast<std::uint8_t>(b / 2) : static_cast<std::uint8_t>((2u * b) % 256u);
}

} // namespace TestPicture
