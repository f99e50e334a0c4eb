/*
 * Alternately halves and doubles every byte of a frame in place, by tick parity.
 */
#include "core/TestPicture.h"

namespace TestPicture {

void applyTick(std::vector<std::uint8_t> &bytes, int count)
{
    const bool odd = count % 2 != 0;
    for (std::uint8_t &b : bytes)
        b = odd ? static_cast<std::uint8_t>(b / 2) : static_cast<std::uint8_t>((2u * b) % 256u);
}

} // namespace TestPicture
