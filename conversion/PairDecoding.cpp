#include "conversion/PairDecoding.h"

#include <array>
#include <cstdint>

namespace conversion {

namespace {

// Display character of each pair, indexed by (first << 8) | second, or 0 when either
// is not a hex digit; display characters are never 0, so one lookup also validates.
constexpr std::array<char, 65536> kPairDisplay = [] {
    std::array<char, 65536> t{};
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            if (kHexDigit[a] == kNotHex || kHexDigit[b] == kNotHex)
                continue;
            const int v = (kHexDigit[a] << 4) | kHexDigit[b];
            t[(a << 8) | b] = (v >= 32 && v <= 126) ? static_cast<char>(v) : '.';
        }
    }
    return t;
}();

bool DisplayPairsByTable(const unsigned char* src, std::size_t pairs, char* dst)
{
    bool bad = false;
    for (std::size_t i = 0; i < pairs; ++i) {
        const char c = kPairDisplay[(src[2 * i] << 8) | src[2 * i + 1]];
        dst[i] = c;
        bad |= c == 0;
    }
    return !bad;
}

}  // namespace

namespace detail {

bool DisplayPairsByTable(const char* text, std::size_t pairs, char* dst)
{
    return conversion::DisplayPairsByTable(reinterpret_cast<const unsigned char*>(text), pairs, dst);
}

}  // namespace detail

}  // namespace conversion
