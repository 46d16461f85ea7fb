#pragma once
// String operations of the run-time library. Texts are Windows-1252 bytes (see
// AnsiCodePage.h); positions are 1-based.

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// The clamping substring: an index below 1 counts as 1; an index past the end or a
// count of 0 or less gives ""; a count reaching past the end stops at the end.
inline std::string_view Copy(std::string_view text, std::int64_t index, std::int64_t count)
{
    const auto length = static_cast<std::int64_t>(text.size());
    if (index < 1)
        index = 1;
    if (index > length || count <= 0)
        return {};
    if (count > length - index + 1)
        count = length - index + 1;
    return text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

// Only "a".."z" change; every other character, non-ASCII letters included, stays.
std::string UpperCase(std::string_view text);

// A decimal integer: an optional sign and at least one digit, within 32 bits.
// Anything else raises EConvertError naming the text.
std::int32_t StrToInt(std::string_view text);

}  // namespace rtl
