#include "textstore/TextMeasure.h"

#include <cstdint>
#include <cstring>

namespace textstore {

bool IsPlain(std::u16string_view line)
{
    for (const char16_t c : line) {
        if (!IsPlain(c))
            return false;
    }
    return true;
}

bool IsPlain(std::string_view latin1)
{
    // Eight bytes at a time while they are all printable ASCII, as listing lines are.
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= latin1.size(); i += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, latin1.data() + i, 8);
        const std::uint64_t below = (bytes - 0x20 * kOnes) & ~bytes & kHigh; // a byte under 0x20
        const std::uint64_t above = ((bytes + kOnes) | bytes) & kHigh;        // a byte from 0x7F
        if ((below | above) != 0)
            break;
    }
    for (; i < latin1.size(); ++i) {
        if (!IsPlain(static_cast<char16_t>(static_cast<unsigned char>(latin1[i]))))
            return false;
    }
    return true;
}

}  // namespace textstore
