/*
 * Upper-cases the text, then shifts each digit into an unsigned accumulator, returned as signed.
 */
#include "conversion/Hex2Int.h"

#include "rtl/Strings.h"

#include <string>

namespace conversion {

std::int32_t Hex2Int(std::string_view s)
{
    const std::string sW = rtl::UpperCase(s);
    std::uint32_t rc = 0;
    for (const char c : sW) {
        std::int32_t digit;
        if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            digit = rtl::StrToInt(std::string_view(&c, 1)); // only "0".."9" pass
        // For "1F": 1, then 16 + 15 = 31; a ninth digit drops the first.
        rc = (rc << 4) + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(rc);
}

}  // namespace conversion
