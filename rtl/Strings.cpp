/*
 * Upper-cases ASCII letters and parses signed decimal integers, both without regard to the locale.
 */
#include "rtl/Strings.h"

#include "rtl/AnsiCodePage.h"
#include "rtl/Errors.h"

namespace rtl {

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::int32_t StrToInt(std::string_view text)
{
    auto fail = [&]() -> std::int32_t {
        throw EConvertError("''" + AnsiToUtf8(text) + "'' is not a valid integer value");
    };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Catches an empty text as well as a lone sign.
    if (i == text.size())
        return fail();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return fail();
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow. 2147483648 is let through
        // because it is valid after a minus sign.
        if (value > std::int64_t{INT32_MAX} + 1)
            return fail();
    }
    if (negative)
        value = -value;
    // Refuses 2147483648 when no minus sign came before it.
    if (value > INT32_MAX)
        return fail();
    return static_cast<std::int32_t>(value);
}

}  // namespace rtl
