#pragma once
// Pairs of hex digits to bytes, the hot loop of every record reader: 16 pairs a step
// where SSE2 is there, the rest through a table of digit values.

#include "conversion/PairDecoding.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace image {

namespace detail {

// Scalar decoding; returns nonzero when a character was not a hex digit.
inline unsigned DecodeHexBytesByTable(const unsigned char* text, std::size_t pairs, std::uint8_t* dst)
{
    unsigned bad = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const unsigned high = conversion::kHexDigit[text[2 * i]];
        const unsigned low = conversion::kHexDigit[text[2 * i + 1]];
        bad |= (high | low) & 0xF0;
        dst[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
    return bad;
}

#if defined(__SSE2__)
// 16 pairs at `text` to 16 bytes at `dst`; ANDs the digits' validity into `valid`.
inline void Decode16(const char* text, std::uint8_t* dst, __m128i& valid)
{
    __m128i validLo, validHi;
    const __m128i lo = conversion::detail::DigitValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), validLo);
    const __m128i hi = conversion::detail::DigitValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16)), validHi);
    valid = _mm_and_si128(valid, _mm_and_si128(validLo, validHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                     _mm_packus_epi16(conversion::detail::PairValues(lo), conversion::detail::PairValues(hi)));
}

// 8 pairs at `text` to 8 bytes at `dst`.
inline void Decode8(const char* text, std::uint8_t* dst, __m128i& valid)
{
    __m128i digitsValid;
    const __m128i digits = conversion::detail::DigitValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), digitsValid);
    valid = _mm_and_si128(valid, digitsValid);
    const __m128i bytes = conversion::detail::PairValues(digits);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(bytes, bytes));
}
#endif

}  // namespace detail

// Writes the byte of each of the `pairs` pairs at `text` to `dst`. Returns false when
// some character was not a hex digit; the bytes written are then of no use. Reads and
// writes nothing outside the pairs and their bytes.
inline bool DecodeHexBytes(const char* text, std::size_t pairs, std::uint8_t* dst)
{
#if defined(__SSE2__)
    if (pairs >= 8) {
        // Whole blocks, then one more that ends at the last pair and may overlap the one
        // before it.
        __m128i valid = _mm_set1_epi8(-1);
        if (pairs >= 16) {
            std::size_t i = 0;
            for (; i + 16 <= pairs; i += 16)
                detail::Decode16(text + 2 * i, dst + i, valid);
            if (pairs - i > 8)
                detail::Decode16(text + 2 * (pairs - 16), dst + pairs - 16, valid);
            else if (i < pairs)
                detail::Decode8(text + 2 * (pairs - 8), dst + pairs - 8, valid);
        } else {
            detail::Decode8(text, dst, valid);
            detail::Decode8(text + 2 * (pairs - 8), dst + pairs - 8, valid);
        }
        return _mm_movemask_epi8(valid) == 0xFFFF;
    }
#endif
    return detail::DecodeHexBytesByTable(reinterpret_cast<const unsigned char*>(text), pairs, dst) == 0;
}

// The 4 bytes of the 8 hex digits at `text`, a word at a time; false when a character
// is not a hex digit.
inline bool DecodeHexBytes4(const char* text, std::uint8_t* dst)
{
    if constexpr (std::endian::native != std::endian::little) {
        return detail::DecodeHexBytesByTable(reinterpret_cast<const unsigned char*>(text), 4, dst) == 0;
    } else {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = kOnes * 0x80;
        std::uint64_t w;
        std::memcpy(&w, text, 8);
        if (w & kHighs)
            return false;
        // Each byte is below 0x80, so no sum below carries into the next byte; bit 7 of
        // a byte tells whether it reached the bound.
        const std::uint64_t lower = w | (kOnes * 0x20);
        const std::uint64_t digit = (w + kOnes * (0x80 - '0')) & ~(w + kOnes * (0x7F - '9')) & kHighs;
        const std::uint64_t letter = (lower + kOnes * (0x80 - 'a')) & ~(lower + kOnes * (0x7F - 'f')) & kHighs;
        if ((digit | letter) != kHighs)
            return false;
        const std::uint64_t nibbles = (w & (kOnes * 0x0F)) + (letter >> 7) * 9;
        // The first character of each pair is its high nibble.
        const std::uint64_t pairs = ((nibbles & 0x000F000F000F000FULL) << 4) | ((nibbles >> 8) & 0x000F000F000F000FULL);
        dst[0] = static_cast<std::uint8_t>(pairs);
        dst[1] = static_cast<std::uint8_t>(pairs >> 16);
        dst[2] = static_cast<std::uint8_t>(pairs >> 32);
        dst[3] = static_cast<std::uint8_t>(pairs >> 48);
        return true;
    }
}

// The sum of `count` bytes at `bytes`, 16 at a time; the 16 bytes after them must be
// zero where SSE2 is used.
inline unsigned SumBytes(const std::uint8_t* bytes, std::size_t count)
{
#if defined(__SSE2__)
    __m128i sums = _mm_setzero_si128();
    for (std::size_t i = 0; i < count; i += 16)
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)),
                                                _mm_setzero_si128()));
    return static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
#else
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return sum;
#endif
}

// 0-based position of the first character of `text` that is not a hex digit, or its size.
std::size_t FirstNonHex(std::string_view text);

// How a character is named in a message: itself when printable, else its code, 0xNN.
std::string CharacterName(char c);

// A byte as two upper-case hex digits.
std::string HexByte(unsigned byte);
// An address as eight upper-case hex digits, written at `out`.
inline void WriteHexAddress(std::uint32_t address, char* out)
{
    // Each nibble spread to a byte of its own, most significant first, then made a digit
    // without a branch: 0..9 to '0'..'9', 10..15 to 'A'..'F'.
    std::uint64_t x = address;
    x = ((x & 0xFFFF0000u) << 16) | (x & 0xFFFFu);
    x = ((x & 0x0000FF000000FF00ULL) << 8) | (x & 0x000000FF000000FFULL);
    x = ((x & 0x00F000F000F000F0ULL) << 4) | (x & 0x000F000F000F000FULL);
    const std::uint64_t letters = ((x + 0x0606060606060606ULL) >> 4) & 0x0101010101010101ULL;
    x += 0x3030303030303030ULL + letters * 7;
    // Bytes in memory order: the most significant digit first.
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>(x >> (8 * (7 - i)));
}

}  // namespace image
