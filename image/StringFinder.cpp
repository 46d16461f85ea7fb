/*
 * Scans data in blocks of 16 bytes, turning each into a bit mask of printable bytes and picking
 * the strings out of the mask. A run that ends inside its block goes straight to Put; one that
 * reaches the block's end is kept in text_ and continued by the next block or the next Data call.
 * The same buffer serves both, so Put may be used only when no run is open. Finish is needed to
 * hand on a run still open at the end.
 */
#include "image/StringFinder.h"

#include "image/HexBytes.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace image {

namespace {

// Bit i set for each printable byte (32..126) of the 16 bytes at `bytes`.
inline unsigned PrintableMask(const std::uint8_t* bytes)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // As signed bytes everything from 128 up is negative and fails too.
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(31)), _mm_cmplt_epi8(v, _mm_set1_epi8(127)));
    return static_cast<unsigned>(_mm_movemask_epi8(printable));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i)
        mask |= unsigned{bytes[i] >= 32 && bytes[i] <= 126} << i;
    return mask;
#endif
}

// Bit i set where the `length` bits from i on are all set in `mask`.
inline unsigned RunStarts(unsigned mask, std::size_t length)
{
    // Each pass joins two overlapping or adjoining stretches, so the known length at most doubles:
    // for length 5 it goes 1, 2, 4, 5. Zeros shifted in at the top rule out runs cut short by the
    // block's end.
    for (std::size_t have = 1; have < length && mask != 0;) {
        const std::size_t step = have < length - have ? have : length - have;
        mask &= mask >> step;
        have += step;
    }
    return mask;
}

}  // namespace

StringFinder::StringFinder(std::size_t minLength, const LineSink& out)
    : minLength_(minLength == 0 ? 1 : minLength), out_(out)
{
    Grow();
    // WriteHexAddress later fills the first 8 characters; the last two stay as the blanks before
    // the text.
    std::memset(text_.get(), ' ', kPrefix);
}

void StringFinder::Grow()
{
    // One doubling is enough for Append, which needs room for 16 more characters and starts from a
    // capacity of at least 256.
    const std::size_t capacity = capacity_ == 0 ? 256 : capacity_ * 2;
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (text_)
        std::memcpy(text.get(), text_.get(), size_);
    text_ = std::move(text);
    capacity_ = capacity;
}

void StringFinder::Copy16(const std::uint8_t* from, char* to)
{
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
#else
    std::memcpy(to, from, 16);
#endif
}

void StringFinder::Data(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t)
{
    // next_ has 64 bits so that data ending at 0xFFFFFFFF does not join data at 0, and its initial
    // value matches no address.
    if (address != next_)
        End();
    next_ = std::uint64_t{address} + count;
    for (std::size_t block = 0; block < count; block += 16) {
        const std::uint8_t* const b = bytes + block;
        const std::size_t size = count - block < 16 ? count - block : 16;
        const unsigned all = (1u << size) - 1;
        const unsigned mask = PrintableMask(b) & all;
        std::size_t pos = 0;
        if (size_ != kPrefix) {
            // The open run goes on from the data before.
            pos = static_cast<std::size_t>(std::countr_one(mask));
            Append(b, pos);
            if (pos == size)
                continue;
            EndOpenRun();
        }
        // Runs that start in the block: those long enough and the one that reaches its
        // end, which stays open. Most blocks have neither.
        const unsigned from = mask & ~((1u << pos) - 1);
        // A run longer than 16 cannot fit in one block, so such strings come only from the open
        // run.
        unsigned starts = minLength_ <= 16 ? RunStarts(from, minLength_) : 0;
        if (from & (1u << (size - 1))) {
            const unsigned gaps = ~mask & all;
            // The run starts just above the highest gap: for mask 0xF00F the gaps are 0x0FF0 and
            // the start is 32 - 20 = 12.
            starts |= 1u << (gaps == 0 ? 0 : 32 - std::countl_zero(gaps));
        }
        while (starts != 0) {
            const std::size_t start = static_cast<std::size_t>(std::countr_zero(starts));
            const std::size_t length = static_cast<std::size_t>(std::countr_one(mask >> start));
            const std::size_t end = start + length;
            if (end == size) {
                runStart_ = static_cast<std::uint32_t>(address + block + start);
                Append(b + start, length);
                break;
            }
            Put(static_cast<std::uint32_t>(address + block + start), b + start, length);
            // A run longer than the minimum has several starts set, and all must go or its tails
            // would be listed too: 6 bytes with a minimum of 4 set 3 of them.
            starts &= ~((1u << end) - 1);
        }
    }
}

void StringFinder::Put(std::uint32_t address, const std::uint8_t* bytes, std::size_t count)
{
    Append(bytes, count);
    WriteHexAddress(address, text_.get());
    // The view points into text_, which the next run overwrites, so it holds only during the call.
    out_(std::string_view(text_.get(), size_));
    size_ = kPrefix;
}

void StringFinder::EndOpenRun()
{
    // The length is checked only now because an open run is kept however short it is, as later
    // data may extend it.
    if (size_ - kPrefix >= minLength_) {
        WriteHexAddress(runStart_, text_.get());
        out_(std::string_view(text_.get(), size_));
    }
    size_ = kPrefix;
}

}  // namespace image
