/*
 * Locates the first non-hex character and spells characters and bytes as text.
 */
#include "image/HexBytes.h"

namespace image {

std::size_t FirstNonHex(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Values above 15 mark non-digits; the cast keeps the index from going negative.
        if (conversion::kHexDigit[static_cast<unsigned char>(text[i])] > 15)
            return i;
    }
    return text.size();
}

std::string CharacterName(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 126)
        return std::string(1, '\'') + c + '\'';
    return "0x" + HexByte(code);
}

std::string HexByte(unsigned byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Only the low eight bits count: 0x1A3 gives "A3".
    return {kDigits[(byte >> 4) & 15], kDigits[byte & 15]};
}

}  // namespace image
