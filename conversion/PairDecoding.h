#pragma once
// Decoding of whole pairs of hex digits straight into display characters, the hot loop
// of the listing. Agrees with Hex2Int on every input, but only says whether some pair
// was bad; the listing then asks Hex2Int for the error. Inline, so that the listing's
// loop keeps its constants in registers from one line to the next.

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace conversion {

// Digit value of each character, or kNotHex for a character that is not a hex digit.
inline constexpr std::uint8_t kNotHex = 0xFF;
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

namespace detail {

// One pair at a time through a table of all 65536 pairs.
bool DisplayPairsByTable(const char* text, std::size_t pairs, char* dst);

#if defined(__SSE2__)
// 16 hex characters to 16 digit values; `valid` gets 0xFF where a character was a digit.
inline __m128i DigitValues(__m128i chars, __m128i& valid)
{
    const __m128i digit = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    valid = _mm_or_si128(isDigit, isLetter);
    return _mm_or_si128(_mm_and_si128(isDigit, digit),
                        _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// 16 digit values (8 pairs) to 8 bytes in the low 16-bit halves.
inline __m128i PairValues(__m128i digits)
{
    const __m128i high = _mm_and_si128(_mm_slli_epi16(digits, 4), _mm_set1_epi16(0x00F0));
    return _mm_or_si128(high, _mm_srli_epi16(digits, 8));
}
#endif

}  // namespace detail

// Writes the display character of each of the `pairs` pairs at `text` to `dst`: a
// decoded byte from 32 to 126 as itself, any other as ".". Returns false when some
// character was not a hex digit; `dst` then holds 0 at least at that pair.
inline bool DisplayPairs(const char* text, std::size_t pairs, char* dst)
{
#if defined(__SSE2__)
    // 32 characters, 16 display characters a step.
    __m128i allValid = _mm_set1_epi8(-1);
    std::size_t i = 0;
    for (; i + 16 <= pairs; i += 16) {
        __m128i validLo, validHi;
        const __m128i lo = detail::DigitValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * i)), validLo);
        const __m128i hi = detail::DigitValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * i + 16)), validHi);
        allValid = _mm_and_si128(allValid, _mm_and_si128(validLo, validHi));
        const __m128i bytes = _mm_packus_epi16(detail::PairValues(lo), detail::PairValues(hi));
        // 32..126 stay; as signed bytes everything from 128 up is negative and fails too.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(31)),
                                                _mm_cmplt_epi8(bytes, _mm_set1_epi8(127)));
        const __m128i shown = _mm_or_si128(_mm_and_si128(printable, bytes),
                                           _mm_andnot_si128(printable, _mm_set1_epi8('.')));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), shown);
    }
    const bool restValid = i == pairs || detail::DisplayPairsByTable(text + 2 * i, pairs - i, dst + i);
    if (_mm_movemask_epi8(allValid) != 0xFFFF) {
        // Mark the bad pairs the way the table does, so callers can find them.
        detail::DisplayPairsByTable(text, i, dst);
        return false;
    }
    return restValid;
#else
    return detail::DisplayPairsByTable(text, pairs, dst);
#endif
}

}  // namespace conversion
