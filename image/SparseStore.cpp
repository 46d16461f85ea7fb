#include "image/SparseStore.h"

#include "image/HexBytes.h"
#include "rtl/DisplayName.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace image {

namespace {

constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

std::size_t Hash(std::uint32_t number, std::size_t mask)
{
    return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

// The first position from `from` on (below 256) whose bit is `value`, or 256.
std::size_t NextBit(const std::uint64_t* words, std::size_t from, bool value)
{
    while (from < 256) {
        std::uint64_t w = value ? words[from / 64] : ~words[from / 64];
        w >>= from % 64;
        if (w != 0)
            return from + static_cast<std::size_t>(std::countr_zero(w));
        from = (from / 64 + 1) * 64;
    }
    return 256;
}

}  // namespace

SparseStore::SparseStore(std::string fileName, WarningSink& warnings)
    : fileName_(std::move(fileName)), warnings_(warnings), table_(1024, kEmpty)
{
}

SparseStore::Page& SparseStore::PageAt(std::uint32_t number)
{
    if (number == lastNumber_)
        return *lastPage_;
    const std::size_t mask = table_.size() - 1;
    std::size_t i = Hash(number, mask);
    for (;; i = (i + 1) & mask) {
        const std::uint64_t entry = table_[i];
        if (entry == kEmpty)
            break;
        if (entry >> 32 == number) {
            lastNumber_ = number;
            lastPage_ = &Slot(static_cast<std::uint32_t>(entry));
            return *lastPage_;
        }
    }
    // A new page.
    if (pages_ % kPagesPerBlock == 0)
        blocks_.push_back(std::make_unique_for_overwrite<Page[]>(kPagesPerBlock));
    const std::uint32_t slot = pages_++;
    Page& page = Slot(slot);
    std::memset(page.written, 0, sizeof page.written);
    table_[i] = (std::uint64_t{number} << 32) | slot;
    if (pages_ * 2 > table_.size())
        Grow();
    lastNumber_ = number;
    lastPage_ = &page;
    return page;
}

void SparseStore::Grow()
{
    std::vector<std::uint64_t> old(table_.size() * 2, kEmpty);
    old.swap(table_);
    const std::size_t mask = table_.size() - 1;
    for (const std::uint64_t entry : old) {
        if (entry == kEmpty)
            continue;
        std::size_t i = Hash(static_cast<std::uint32_t>(entry >> 32), mask);
        while (table_[i] != kEmpty)
            i = (i + 1) & mask;
        table_[i] = entry;
    }
}

void SparseStore::Data(std::uint32_t address, const std::uint8_t* bytes, std::size_t count, std::uint64_t line)
{
    std::size_t overwritten = 0;
    std::uint32_t firstOverwritten = 0;
    std::uint64_t at = address;
    while (count > 0) {
        const std::size_t offset = static_cast<std::size_t>(at % kPageSize);
        const std::size_t n = std::min(count, kPageSize - offset);
        Page& page = PageAt(static_cast<std::uint32_t>(at / kPageSize));
        for (std::size_t bit = offset; bit < offset + n;) {
            // The bits of [bit, offset + n) within one word.
            const std::size_t word = bit / 64;
            const std::size_t low = bit % 64;
            const std::size_t span = std::min<std::size_t>(64 - low, offset + n - bit);
            const std::uint64_t bits = (span == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << span) - 1)) << low;
            if (const std::uint64_t twice = page.written[word] & bits) {
                if (overwritten == 0)
                    firstOverwritten = static_cast<std::uint32_t>(at - offset + word * 64 + std::countr_zero(twice));
                overwritten += static_cast<std::size_t>(std::popcount(twice));
            }
            page.written[word] |= bits;
            bit += span;
        }
        std::memcpy(page.data + offset, bytes, n);
        bytes += n;
        count -= n;
        at += n;
    }
    if (overwritten != 0 && line != warnedLine_) {
        warnedLine_ = line;
        char address8[8];
        WriteHexAddress(firstOverwritten, address8);
        warnings_.Warning(rtl::DisplayName(fileName_) + ":" + std::to_string(line) + ": overwrites " + std::to_string(overwritten) +
                          (overwritten == 1 ? " byte" : " bytes") + " already written, from " +
                          std::string(address8, 8));
    }
}

void SparseStore::Replay(ImageSink& to) const
{
    std::vector<std::uint64_t> order;
    order.reserve(pages_);
    for (const std::uint64_t entry : table_) {
        if (entry != kEmpty)
            order.push_back(entry);
    }
    std::sort(order.begin(), order.end()); // by page number: it is the high half
    for (const std::uint64_t entry : order) {
        const Page& page = Slot(static_cast<std::uint32_t>(entry));
        const std::uint32_t base = static_cast<std::uint32_t>(entry >> 32) * kPageSize;
        for (std::size_t start = NextBit(page.written, 0, true); start < kPageSize;) {
            const std::size_t end = NextBit(page.written, start, false);
            to.Data(base + static_cast<std::uint32_t>(start), page.data + start, end - start, 0);
            start = NextBit(page.written, end, true);
        }
    }
}

}  // namespace image
