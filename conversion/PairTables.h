#pragma once
// Lookup tables that let the listing decode a data byte and pick its display character
// without a call per character. They agree with Hex2Int on every input; where a
// character is not a hex digit the listing asks Hex2Int itself, for its error.

#include <array>
#include <cstdint>

namespace conversion {

inline constexpr std::uint8_t kNotHex = 0xFF;

// Digit value of each byte, kNotHex for bytes that are not "0".."9", "A".."F", "a".."f".
inline constexpr std::array<std::uint8_t, 256> kHexDigit = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(kNotHex);
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        t[c] = static_cast<std::uint8_t>(c - 'A' + 10);
        t[c - 'A' + 'a'] = static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return t;
}();

// Display character of a decoded value: 32..126 stand for themselves, the rest are ".".
inline constexpr std::array<char, 256> kDisplayChar = [] {
    std::array<char, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[v] = (v >= 32 && v <= 126) ? static_cast<char>(v) : '.';
    return t;
}();

}  // namespace conversion
